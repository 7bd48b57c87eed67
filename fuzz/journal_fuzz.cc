// Fuzz target of the answer journal's reader: the input as one line and as
// a whole journal file.
// Invariants: a line that parses, written again, gives the same line
// (after the writer's own escapes) and parses to the same event; every
// event of a file is one of its lines parsed; an open drill's counts are
// never negative.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "store/journal.h"

namespace {

bool SAME_EVENT(const Trf_journal_event& a, const Trf_journal_event& b) {
  return a.letter == b.letter && a.date == b.date && a.time == b.time && a.day == b.day &&
         a.ilesson == b.ilesson && a.name == b.name && a.sens == b.sens && a.entry == b.entry &&
         a.mark == b.mark && a.path == b.path && a.hash == b.hash && a.outcome == b.outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ENTER_SCRATCH_DIR();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<Trf_journal_event> event = PARSE_JOURNAL_LINE(text);
  if (event) {
    std::string line = JOURNAL_LINE(*event);
    std::optional<Trf_journal_event> again = PARSE_JOURNAL_LINE(line);
    EXPECT_INVARIANT(again.has_value(), "a written line does not parse");
    EXPECT_INVARIANT(SAME_EVENT(*event, *again), "an event written and read again changed");
    EXPECT_INVARIANT(JOURNAL_LINE(*again) == line, "a line written twice differs");
  }

  WRITE_FILE("journal", text);
  std::vector<Trf_journal_event> events = READ_JOURNAL("journal");
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_INVARIANT(events.size() <= lines, "more events than whole lines");
  for (const Trf_journal_event& e : events) {
    std::optional<Trf_journal_event> parsed = PARSE_JOURNAL_LINE(JOURNAL_LINE(e));
    EXPECT_INVARIANT(parsed.has_value() && SAME_EVENT(e, *parsed), "an event of the file does not round-trip");
  }
  std::optional<Trf_open_drill> open = JOURNAL_OPEN_DRILL(events);
  if (open) EXPECT_INVARIANT(open->right >= 0 && open->wrong >= 0, "negative counts of an open drill");
  return 0;
}
