// The one way the system ends the process on data it cannot repair: the
// message goes to standard output and/or the log, both are flushed, then
// exit with the given status.
#ifndef LOMEK_UTIL_STOP_H
#define LOMEK_UTIL_STOP_H

#include <cstdio>
#include <string>

// Exit statuses used across the system.
constexpr int kExitConfigUnknown = 1;  // unknown configuration line
constexpr int kExitData = 1;
constexpr int kExitData2 = 2;
constexpr int kExitData3 = 3;
constexpr int kExitAlias = 5;          // unknown alias; unreadable month of a file time
constexpr int kExitDayRange = 10;      // day number beyond the store's range
constexpr int kExitOrdering = 11;      // an ordering out of order; lesson list too long
constexpr int kExitDico13 = 13;
constexpr int kExitDico14 = 14;
constexpr int kExitNoCopy = 32;        // missing lesson copy
constexpr int kExitPathBuffer = 90;    // internal path buffer

// Writes `stdout_text` to standard output, flushes the log, exits.
[[noreturn]] void STOP_PROCESS(int status, const std::string& stdout_text, FILE* fp_log = nullptr);

// Writes `log_text` to the log (when open) and to standard output, flushes
// both, exits.
[[noreturn]] void STOP_PROCESS_LOG(int status, const std::string& log_text, FILE* fp_log);

// printf-style formatting into a std::string. The format must be a literal
// of the program; text read from files or typed by the user goes in as an
// argument, never as the format.
std::string FMT(const char* format, ...) __attribute__((format(printf, 1, 2)));

// For the fuzz targets, which read bad data by the million in one
// process: when a hook is set, a stop calls it with its status once the
// message is out, instead of ending the process. The hook must not return
// (it throws); were it to return, the process ends as usual.
using Trf_stop_hook = void (*)(int status);
void SET_STOP_HOOK_FOR_TESTS(Trf_stop_hook hook);

// While a notice is set, a stop hands it its status and its message once
// the message is out, before the process ends: the start-up shows the stops
// met while it reads the configuration in a message box as well, for a
// start from the desktop, where no terminal shows them. The notice is
// dropped before it is called, so a stop inside it ends the process
// plainly. Null removes it.
using Trf_stop_notice = void (*)(int status, const std::string& text);
void SET_STOP_NOTICE(Trf_stop_notice notice);

// Writes `text` to the log when it is open and flushes it.
void LOG_LINE(FILE* fp_log, const std::string& text);

#endif  // LOMEK_UTIL_STOP_H
