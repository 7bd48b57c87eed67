/* A preloaded library that makes the n-th file write of a process fail,
 * for the fault-injection tests: every write(2)-family call, sync, rename
 * and open for writing on a file, and every stdio write, flush and close of
 * a stream other than the standard ones, is one I/O point.
 *
 * Environment:
 *   LOMEK_FAULT_AT     the point that fails (1 for the first); none when unset
 *   LOMEK_FAULT_ERRNO  "EIO" for EIO; ENOSPC otherwise
 *   LOMEK_FAULT_COUNT  a file that receives the number of points at exit
 *   LOMEK_FAULT_TRACE  a file that receives "n call detail" for the point
 *                      that failed
 *   LOMEK_FAULT_LOG    a file that receives "n call detail" for every point,
 *                      in order (the detail of a sync is the path of the
 *                      file or directory synced), so that a test can check
 *                      what is synced after what
 *   LOMEK_FAULT_DEFER  when set, points are counted only after the program
 *                      calls lomek_faults_arm(1) (found with dlsym), so that
 *                      its own set-up is left alone
 *
 * glibc's stdio writes through its internal write, which no preloaded
 * library sees; so the stdio calls are points of their own. A failed stdio
 * call writes nothing and marks the stream's error flag, as a full disk
 * would; a failed fclose drops the bytes still buffered. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdio_ext.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* glibc's mark of a stream that met an error (libio.h). */
#define SHIM_IO_ERR_SEEN 0x0020

static long fault_at;
static int fault_errno = ENOSPC;
static long points;
static int armed = 1;

static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_pwrite)(int, const void*, size_t, off_t);
static ssize_t (*real_pwrite64)(int, const void*, size_t, off_t);
static ssize_t (*real_writev)(int, const struct iovec*, int);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);
static int (*real_rename)(const char*, const char*);
static int (*real_renameat)(int, const char*, int, const char*);
static int (*real_renameat2)(int, const char*, int, const char*, unsigned int);
static int (*real_open)(const char*, int, ...);
static int (*real_open64)(const char*, int, ...);
static int (*real_openat)(int, const char*, int, ...);
static int (*real_openat64)(int, const char*, int, ...);
static int (*real_creat)(const char*, mode_t);
static int (*real_creat64)(const char*, mode_t);
static FILE* (*real_fopen)(const char*, const char*);
static FILE* (*real_fopen64)(const char*, const char*);
static size_t (*real_fwrite)(const void*, size_t, size_t, FILE*);
static int (*real_fputs)(const char*, FILE*);
static int (*real_fputc)(int, FILE*);
static int (*real_putc)(int, FILE*);
static int (*real_vfprintf)(FILE*, const char*, va_list);
static int (*real_fflush)(FILE*);
static int (*real_fclose)(FILE*);

/* The next definition of `name`, looked up at its first use: a call may
 * come before this library's constructor has run. */
static void* resolve(void** slot, const char* name) {
  if (*slot == NULL) *slot = dlsym(RTLD_NEXT, name);
  return *slot;
}
#define REAL(name) ((__typeof__(real_##name))resolve((void**)&real_##name, #name))

static void write_count(void) {
  const char* path = getenv("LOMEK_FAULT_COUNT");
  if (path == NULL) return;
  int fd = REAL(open)(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  char text[32];
  int n = snprintf(text, sizeof text, "%ld\n", points);
  REAL(write)(fd, text, (size_t)n);
  close(fd);
}

__attribute__((constructor)) static void shim_start(void) {
  const char* at = getenv("LOMEK_FAULT_AT");
  if (at != NULL) fault_at = strtol(at, NULL, 10);
  const char* e = getenv("LOMEK_FAULT_ERRNO");
  if (e != NULL && strcmp(e, "EIO") == 0) fault_errno = EIO;
  if (getenv("LOMEK_FAULT_DEFER") != NULL) armed = 0;
  atexit(write_count);
}

/* Called by a program that set LOMEK_FAULT_DEFER, once its set-up is done. */
void lomek_faults_arm(int on) { armed = on; }

static void note_point(const char* variable, const char* call, const char* detail) {
  const char* path = getenv(variable);
  if (path == NULL) return;
  int fd = REAL(open)(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  char text[512];
  int n = snprintf(text, sizeof text, "%ld %s %s\n", points, call, detail != NULL ? detail : "");
  if (n > (int)sizeof text - 1) n = (int)sizeof text - 1;
  REAL(write)(fd, text, (size_t)n);
  close(fd);
}

/* Counts one point; true when it is the one that fails (errno then set). */
static int fails(const char* call, const char* detail) {
  if (!armed) return 0;
  points++;
  note_point("LOMEK_FAULT_LOG", call, detail);
  if (points != fault_at) return 0;
  note_point("LOMEK_FAULT_TRACE", call, detail);
  errno = fault_errno;
  return 1;
}

static int file_fd(int fd) { return fd > STDERR_FILENO; }
static int file_stream(FILE* fp) { return fp != NULL && fp != stdout && fp != stderr; }
static int writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }
static int write_mode(const char* mode) { return strpbrk(mode, "wa+") != NULL; }
static void mark_error(FILE* fp) { fp->_flags |= SHIM_IO_ERR_SEEN; }

ssize_t write(int fd, const void* buf, size_t n) {
  if (file_fd(fd) && fails("write", "")) return -1;
  return REAL(write)(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  if (file_fd(fd) && fails("pwrite", "")) return -1;
  return REAL(pwrite)(fd, buf, n, at);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
  if (file_fd(fd) && fails("pwrite64", "")) return -1;
  return REAL(pwrite64)(fd, buf, n, at);
}
ssize_t writev(int fd, const struct iovec* iov, int count) {
  if (file_fd(fd) && fails("writev", "")) return -1;
  return REAL(writev)(fd, iov, count);
}
/* The path of the open file `fd`, as the system names it. */
static const char* fd_path(int fd, char* path, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, size - 1);
  path[n > 0 ? n : 0] = '\0';
  return path;
}
int fsync(int fd) {
  char path[512];
  if (fails("fsync", fd_path(fd, path, sizeof path))) return -1;
  return REAL(fsync)(fd);
}
int fdatasync(int fd) {
  char path[512];
  if (fails("fdatasync", fd_path(fd, path, sizeof path))) return -1;
  return REAL(fdatasync)(fd);
}
int rename(const char* from, const char* to) {
  if (fails("rename", to)) return -1;
  return REAL(rename)(from, to);
}
int renameat(int d1, const char* from, int d2, const char* to) {
  if (fails("renameat", to)) return -1;
  return REAL(renameat)(d1, from, d2, to);
}
int renameat2(int d1, const char* from, int d2, const char* to, unsigned int flags) {
  if (fails("renameat2", to)) return -1;
  return REAL(renameat2)(d1, from, d2, to, flags);
}

#define OPEN_MODE(flags, mode)                    \
  mode_t mode = 0;                                \
  if ((flags) & (O_CREAT | O_TMPFILE)) {          \
    va_list ap;                                   \
    va_start(ap, flags);                          \
    mode = (mode_t)va_arg(ap, int);               \
    va_end(ap);                                   \
  }

int open(const char* path, int flags, ...) {
  OPEN_MODE(flags, mode);
  if (writes(flags) && fails("open", path)) return -1;
  return REAL(open)(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  OPEN_MODE(flags, mode);
  if (writes(flags) && fails("open64", path)) return -1;
  return REAL(open64)(path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
  OPEN_MODE(flags, mode);
  if (writes(flags) && fails("openat", path)) return -1;
  return REAL(openat)(dir, path, flags, mode);
}
int openat64(int dir, const char* path, int flags, ...) {
  OPEN_MODE(flags, mode);
  if (writes(flags) && fails("openat64", path)) return -1;
  return REAL(openat64)(dir, path, flags, mode);
}
int creat(const char* path, mode_t mode) {
  if (fails("creat", path)) return -1;
  return REAL(creat)(path, mode);
}
int creat64(const char* path, mode_t mode) {
  if (fails("creat64", path)) return -1;
  return REAL(creat64)(path, mode);
}
FILE* fopen(const char* path, const char* mode) {
  if (write_mode(mode) && fails("fopen", path)) return NULL;
  return REAL(fopen)(path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
  if (write_mode(mode) && fails("fopen64", path)) return NULL;
  return REAL(fopen64)(path, mode);
}

size_t fwrite(const void* buf, size_t size, size_t n, FILE* fp) {
  if (file_stream(fp) && size * n > 0 && fails("fwrite", "")) {
    mark_error(fp);
    return 0;
  }
  return REAL(fwrite)(buf, size, n, fp);
}
int fputs(const char* s, FILE* fp) {
  if (file_stream(fp) && fails("fputs", "")) {
    mark_error(fp);
    return EOF;
  }
  return REAL(fputs)(s, fp);
}
int fputc(int c, FILE* fp) {
  if (file_stream(fp) && fails("fputc", "")) {
    mark_error(fp);
    return EOF;
  }
  return REAL(fputc)(c, fp);
}
int putc(int c, FILE* fp) {
  if (file_stream(fp) && fails("putc", "")) {
    mark_error(fp);
    return EOF;
  }
  return REAL(putc)(c, fp);
}
int vfprintf(FILE* fp, const char* format, va_list ap) {
  if (file_stream(fp) && fails("vfprintf", "")) {
    mark_error(fp);
    return -1;
  }
  return REAL(vfprintf)(fp, format, ap);
}
int fprintf(FILE* fp, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = vfprintf(fp, format, ap);
  va_end(ap);
  return n;
}
int fflush(FILE* fp) {
  if (file_stream(fp) && __fwritable(fp) && fails("fflush", "")) {
    __fpurge(fp);
    mark_error(fp);
    return EOF;
  }
  return REAL(fflush)(fp);
}
int fclose(FILE* fp) {
  if (file_stream(fp) && __fwritable(fp) && fails("fclose", "")) {
    __fpurge(fp);
    REAL(fclose)(fp);
    errno = fault_errno;
    return EOF;
  }
  return REAL(fclose)(fp);
}
