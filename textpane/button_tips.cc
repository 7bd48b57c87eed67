// The texts of the buttons' tooltips.
#include "textpane/button_tips.h"

#include <cstdio>

// Assembles tooltip texts piece by piece, translating the constant strings here, when the text is
// built.
std::string TIP_TEXT(const Trf_tip_line* lines, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; i++) {
    if (i > 0) text += "\n";
    text += _(lines[i].does);
    if (*lines[i].keys != '\0') text += std::string(" (") + _(lines[i].keys) + ")";
  }
  return text;
}

// Untranslated, a 0 0 then b 5 9 gives "Plays a, then b (frames 5 to 9)".
std::string SOUND_BUTTON_TIP(const std::vector<Trf_tip_range>& ranges) {
  if (ranges.empty()) return _(kSoundButtonNoneTip);
  std::string text = _(kSoundButtonPlaysTip);
  for (size_t i = 0; i < ranges.size(); i++) {
    const Trf_tip_range& r = ranges[i];
    if (i > 0) text += _(kSoundButtonThenTip);
    text += r.name;
    // Either bound being nonzero is enough, so 0 to 500 still shows its frames.
    if (r.start != 0 || r.stop != 0) {
      char frames[96];
      snprintf(frames, sizeof frames, _(kSoundButtonRangeTip), r.start, r.stop);
      text += frames;
    }
  }
  return text;
}
