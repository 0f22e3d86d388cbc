#pragma once

namespace bimzel {

// Beyond this many open windows the desktop, not the program, would be the first to give way.
inline constexpr int MaxOpenWindows = 10000;

// Throws ETooManyWindows when opening `more` windows next to `open` would pass the limit.
void EnsureRoomForWindows(int open, long long more);

} // namespace bimzel
