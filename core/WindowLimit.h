#pragma once

namespace bimzel {

// Throws ETooManyWindows when opening `more` windows next to `open` would pass the limit.
void ensureRoomForWindows(int open, long long more);

} // namespace bimzel
