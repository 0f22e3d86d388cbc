#pragma once

#include <functional>
#include <string>

namespace bimzel {

// How wide a piece of text is drawn, in whatever unit the caller's box measures in (pixels, usually).
using TextWidth = std::function<int(const std::u16string &)>;

// The text as an error box shows it: each line (split on '\n') that is wider than `widest` is cut in the
// middle, its head and tail kept as far as they fit around an ellipsis "…"; a '\r' ending a line stays, unmeasured.
// No surrogate pair is split. A width too small even for the ellipsis leaves the ellipsis alone.
std::u16string fitBoxText(const std::u16string &text, int widest, const TextWidth &width);

// The widest a box's line may be on a screen (its usable width, in the unit the text is measured in); 0 when
// there is no screen to go by.
int boxTextWidest(int screenWidth);

} // namespace bimzel
