// The import of a word list into a store, from the list to lomek.conf.
#include "import/import_list.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "import/import_texts.h"
#include "import/lesson_text.h"
#include "import/store_conf.h"
#include "util/replace_file.h"
#include "util/stop.h"

namespace {

std::string BASE_NAME(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A path as the user writes it: "~" for the home folder.
std::string SHOWN(const std::string& path) {
  const char* home_env = getenv("HOME");
  std::string home = home_env != nullptr ? home_env : "";
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  if (home.size() <= 1 || home[0] != '/') return path;
  if (path == home) return "~";
  if (path.compare(0, home.size() + 1, home + "/") == 0) return "~" + path.substr(home.size());
  return path;
}

// A small file (lomek.conf) read whole.
bool READ_WHOLE(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return !in.bad();
}

// What the first reading of the list found.
struct List_pass {
  size_t entries = 0;
  size_t faults = 0;
  size_t extra = 0;   // rows with more columns than the entry takes
  size_t sounds = 0;  // entries that play a sound file
};

// Reads every row of the list `fp`, adding the entries' names to `names`
// and printing each bad row on `err` (the first kMaxFaultsShown).
List_pass CHECK_LIST(FILE* fp, const Import_request& request, Trf_entry_names& names, FILE* err) {
  List_pass pass;
  Trf_list_reader reader;
  START_WORD_LIST(reader, fp, LIST_FORMAT_OF(request.list), request.options);
  Word_row row;
  std::string fault;
  for (Row_result got; (got = NEXT_WORD_ROW(reader, row, fault)) != Row_result::end;) {
    if (got == Row_result::fault) {
      if (++pass.faults <= kMaxFaultsShown)
        fprintf(err, TERMINAL_TEXT(_(kTextRowFault)), request.list.c_str(), fault.c_str());
      continue;
    }
    pass.entries++;
    if (row.extra_columns) pass.extra++;
    if (!row.sounds.empty()) pass.sounds++;
    ADD_ENTRY_NAME(names, ENTRY_NAME(row));
  }
  if (pass.faults > kMaxFaultsShown) {
    const size_t more = pass.faults - kMaxFaultsShown;
    fprintf(err, TERMINAL_TEXT(MORE_BAD_ROWS_TEXT(more)), request.list.c_str(), more);
  }
  return pass;
}

// Reads the list `fp` again and writes its lesson to `lesson`. False when
// the list does not read as it did the first time (`entries` good rows).
bool WRITE_LESSON(FILE* fp, const Import_request& request, const std::string& alias, Trf_entry_names& names,
                  size_t entries, FILE* lesson) {
  fputs(LESSON_HEAD_TEXT(alias, BASE_NAME(request.list), entries).c_str(), lesson);
  Trf_list_reader reader;
  START_WORD_LIST(reader, fp, LIST_FORMAT_OF(request.list), request.options);
  Word_row row;
  std::string fault;
  size_t written = 0;
  for (Row_result got; (got = NEXT_WORD_ROW(reader, row, fault)) != Row_result::end;) {
    if (got == Row_result::fault) return false;
    fputs(ENTRY_TEXT(UNIQUE_ENTRY_NAME(names, ENTRY_NAME(row)), row).c_str(), lesson);
    written++;
  }
  return written == entries && ferror(fp) == 0;
}

// Gives the temporary file of `rep` its target's name, never over a file
// that is there: flushed and synced first, then linked. Returns 0, or the
// errno of the failure (EEXIST when a file has taken the name meanwhile);
// the temporary is gone either way.
int LINK_NEW_FILE(Trf_replace& rep) {
  bool ok = fflush(rep.fp) == 0 && ferror(rep.fp) == 0;
  ok = fsync(fileno(rep.fp)) == 0 && ok;
  int err = ok ? 0 : (errno != 0 ? errno : EIO);
  if (fclose(rep.fp) != 0 && err == 0) err = errno != 0 ? errno : EIO;
  rep.fp = nullptr;
  if (err == 0 && link(rep.temp.c_str(), rep.target.c_str()) != 0) err = errno;
  unlink(rep.temp.c_str());
  if (err == 0) SYNC_DIRECTORY_OF(rep.target);
  return err;
}

// Replaces `target` by `bytes` through a temporary file and a rename.
bool REPLACE_WHOLE(const std::string& target, const std::string& bytes) {
  Trf_replace rep;
  if (!BEGIN_REPLACE(target, rep)) return false;
  fwrite(bytes.data(), 1, bytes.size(), rep.fp);
  return COMMIT_REPLACE(rep);
}

// `alias`, or, when a lesson of the list has it, `alias` with "_2", "_3"
// ...: typed in lomek, an alias opens the first lesson that has it.
std::string UNIQUE_ALIAS(const std::string& alias, const std::vector<Trf_listed_lesson>& lessons) {
  auto taken = [&](const std::string& a) {
    for (const Trf_listed_lesson& l : lessons) {
      if (l.alias == a) return true;
    }
    return false;
  };
  if (!taken(alias)) return alias;
  for (int n = 2;; n++) {
    const std::string suffix = "_" + std::to_string(n);
    std::string made = alias.substr(0, kMaxAlias - suffix.size()) + suffix;
    if (!taken(made)) return made;
  }
}

bool SAME_FILE(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void PRINT_NOTES(const List_pass& pass, const std::string& shown_store, FILE* out) {
  if (pass.extra > 0) fprintf(out, TERMINAL_TEXT(EXTRA_COLUMNS_TEXT(pass.extra)), pass.extra);
  if (pass.sounds > 0) fprintf(out, TERMINAL_TEXT(SOUNDS_TEXT(pass.sounds)), pass.sounds, shown_store.c_str());
}

}  // namespace

std::optional<std::string> DEFAULT_STORE() {
  const char* home = getenv("HOME");
  std::string folder = home != nullptr ? home : "";
  if (folder.empty()) {
    const passwd* pw = getpwuid(getuid());
    if (pw != nullptr && pw->pw_dir != nullptr) folder = pw->pw_dir;
  }
  if (folder.empty()) return std::nullopt;
  if (folder.back() != '/') folder += '/';
  return folder + kDefaultStoreName;
}

int IMPORT_WORD_LIST(const Import_request& request, FILE* out, FILE* err) {
  // The store, and the lesson's place in it.
  char real[PATH_MAX];
  struct stat st;
  if (realpath(request.store.c_str(), real) == nullptr || stat(real, &st) != 0 || !S_ISDIR(st.st_mode)) {
    fprintf(err, TERMINAL_TEXT(_(kTextNoStore)), SHOWN(request.store).c_str());
    return 1;
  }
  const std::string store = real;
  const std::string shown_store = SHOWN(store);
  const std::string name = request.lesson.empty() ? DEFAULT_LESSON_NAME(request.list) : request.lesson;
  if (!IS_LESSON_NAME(name)) {
    fprintf(err, TERMINAL_TEXT(_(kTextBadLessonName)), name.c_str(), kMaxLessonName);
    return 1;
  }
  const std::string word = std::string(kStoreLessons) + "/" + name;
  const std::string lessons_dir = store + "/" + kStoreLessons;
  const std::string lesson_path = store + "/" + word;
  const std::string shown_lesson = shown_store + "/" + word;
  if (lstat(lesson_path.c_str(), &st) == 0) {
    fprintf(err, TERMINAL_TEXT(_(kTextLessonExists)), shown_lesson.c_str());
    return 1;
  }

  // lomek.conf as lomek reads it, and as it will be.
  const std::string conf_path = store + "/" + kStoreConf;
  const std::string shown_conf = SHOWN(conf_path);
  std::string alias = LESSON_ALIAS_OF(request.list);
  std::string conf;
  std::string new_conf;
  if (!request.no_conf) {
    if (lstat(conf_path.c_str(), &st) != 0) {
      fprintf(err, TERMINAL_TEXT(_(kTextNoConf)), shown_store.c_str());
      return 1;
    }
    const Trf_store_list before = READ_STORE_LIST(store);
    if (!before.read) {
      fprintf(err, TERMINAL_TEXT(_(kTextConfUnreadable)), shown_conf.c_str(), before.stop_text.c_str());
      return 1;
    }
    for (size_t i = 0; i < before.lessons.size(); i++) {
      if (BASE_NAME(before.lessons[i].path) == name) {
        fprintf(err, TERMINAL_TEXT(_(kTextFileNameTaken)), static_cast<int>(i + 1), before.lessons[i].path.c_str(),
                name.c_str());
        return 1;
      }
    }
    alias = UNIQUE_ALIAS(alias, before.lessons);
    if (!READ_WHOLE(conf_path, conf)) {
      fprintf(err, TERMINAL_TEXT(_(kTextCannotRead)), shown_conf.c_str(), strerror(errno));
      return 1;
    }
    // A lomek.conf that the user made read-only is not changed behind
    // their back.
    if (access(conf_path.c_str(), W_OK) != 0) {
      fprintf(err, TERMINAL_TEXT(_(kTextCannotWrite)), shown_conf.c_str(), strerror(errno));
      return 1;
    }
    std::optional<std::string> changed = CONF_WITH_LESSON(conf, word);
    if (!changed) {
      fprintf(err, TERMINAL_TEXT(_(kTextConfNoListEnd)), shown_conf.c_str());
      return 1;
    }
    new_conf = *changed;
  }

  // The first reading: every row checked.
  FILE* list = fopen(request.list.c_str(), "rb");
  if (list == nullptr) {
    fprintf(err, TERMINAL_TEXT(_(kTextCannotRead)), request.list.c_str(), strerror(errno));
    return 1;
  }
  // The list is read twice: a folder or a pipe will not do.
  struct stat list_before;
  if (fstat(fileno(list), &list_before) != 0 || !S_ISREG(list_before.st_mode)) {
    fclose(list);
    fprintf(err, TERMINAL_TEXT(_(kTextNotAFile)), request.list.c_str());
    return 1;
  }
  Trf_entry_names names;
  const List_pass pass = CHECK_LIST(list, request, names, err);
  if (ferror(list) != 0) {
    fclose(list);
    fprintf(err, TERMINAL_TEXT(_(kTextCannotRead)), request.list.c_str(), strerror(EIO));
    return 1;
  }
  if (pass.faults > 0) {
    fclose(list);
    fprintf(err, TERMINAL_TEXT(BAD_ROWS_TEXT(pass.faults)), pass.faults);
    return 1;
  }
  if (pass.entries == 0) {
    fclose(list);
    fprintf(err, TERMINAL_TEXT(_(kTextNoEntry)), request.list.c_str());
    return 1;
  }
  SEAL_NAMES(names);

  // The second reading writes the lesson beside its name.
  bool made_dir = false;
  if (mkdir(lessons_dir.c_str(), 0777) == 0) {
    made_dir = true;
  } else if (errno != EEXIST) {
    fclose(list);
    fprintf(err, TERMINAL_TEXT(_(kTextCannotWrite)), (shown_store + "/" + kStoreLessons).c_str(), strerror(errno));
    return 1;
  }
  auto undo_dir = [&]() {
    if (made_dir) rmdir(lessons_dir.c_str());
  };
  Trf_replace rep;
  if (!BEGIN_REPLACE(lesson_path, rep)) {
    const int e = errno;
    fclose(list);
    undo_dir();
    fprintf(err, TERMINAL_TEXT(_(kTextCannotWrite)), shown_lesson.c_str(), strerror(e));
    return 1;
  }
  rewind(list);
  bool same = WRITE_LESSON(list, request, alias, names, pass.entries, rep.fp);
  struct stat list_after;
  same = same && fstat(fileno(list), &list_after) == 0 && list_after.st_size == list_before.st_size &&
         list_after.st_mtim.tv_sec == list_before.st_mtim.tv_sec &&
         list_after.st_mtim.tv_nsec == list_before.st_mtim.tv_nsec;
  fclose(list);
  if (!same) {
    ABORT_REPLACE(rep);
    undo_dir();
    fprintf(err, TERMINAL_TEXT(_(kTextListChanged)), request.list.c_str());
    return 1;
  }
  const int link_err = LINK_NEW_FILE(rep);
  if (link_err != 0) {
    undo_dir();
    if (link_err == EEXIST) {
      fprintf(err, TERMINAL_TEXT(_(kTextLessonExists)), shown_lesson.c_str());
    } else {
      fprintf(err, TERMINAL_TEXT(_(kTextCannotWrite)), shown_lesson.c_str(), strerror(link_err));
    }
    return 1;
  }
  const std::string entries = FMT(TERMINAL_TEXT(ENTRIES_TEXT(pass.entries)), pass.entries);
  if (request.no_conf) {
    fprintf(out, TERMINAL_TEXT(_(kTextWritten)), entries.c_str(), shown_lesson.c_str());
    fprintf(out, TERMINAL_TEXT(_(kTextAddLine)), word.c_str());
    PRINT_NOTES(pass, shown_store, out);
    return 0;
  }

  // lomek.conf given the lesson's line, unless it changed meanwhile.
  auto take_back = [&]() {
    unlink(lesson_path.c_str());
    undo_dir();
  };
  std::string now;
  if (!READ_WHOLE(conf_path, now) || now != conf) {
    take_back();
    fprintf(err, TERMINAL_TEXT(_(kTextConfChanged)), shown_conf.c_str());
    return 1;
  }
  // A lomek.conf that is a link to the user's own file stays one.
  char conf_real[PATH_MAX];
  const std::string conf_target = realpath(conf_path.c_str(), conf_real) != nullptr ? conf_real : conf_path;
  if (!REPLACE_WHOLE(conf_target, new_conf)) {
    const int e = errno;
    take_back();
    fprintf(err, TERMINAL_TEXT(_(kTextCannotWrite)), shown_conf.c_str(), strerror(e));
    return 1;
  }
  // The lesson's number as lomek will give it.
  const Trf_store_list after = READ_STORE_LIST(store);
  std::vector<size_t> places;
  for (size_t i = 0; i < after.lessons.size(); i++) {
    const std::string& path = after.lessons[i].path;
    if (SAME_FILE(!path.empty() && path[0] == '/' ? path : store + "/" + path, lesson_path)) places.push_back(i);
  }
  if (!after.read || places.empty()) {
    if (REPLACE_WHOLE(conf_target, conf)) {
      take_back();
    } else {
      fprintf(err, TERMINAL_TEXT(_(kTextNotRestored)), shown_conf.c_str(), strerror(errno));
    }
    if (after.read) {
      fprintf(err, TERMINAL_TEXT(_(kTextNotInList)), shown_conf.c_str());
    } else {
      fprintf(err, TERMINAL_TEXT(_(kTextNotListed)), shown_conf.c_str(), after.stop_text.c_str());
    }
    return 1;
  }
  // A list that named the lesson already (through a range) needs no line
  // of its own for it: the file as it was lists it.
  if (places.size() > 1) REPLACE_WHOLE(conf_target, conf);
  const int number = static_cast<int>(places[0] + 1);
  const std::string& shown_alias = after.lessons[places[0]].alias;
  fprintf(out, TERMINAL_TEXT(_(kTextAdded)), number, shown_alias.c_str(), entries.c_str(), shown_store.c_str(), number,
          shown_alias.c_str());
  PRINT_NOTES(pass, shown_store, out);
  return 0;
}
