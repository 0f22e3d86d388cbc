/*
 * Throws ETooManyWindows, carrying the caller's address, when opening `more` windows beside `open`
 * would pass MaxOpenWindows.
 */
#include "WindowLimit.h"

#include "app/Exception.h"

#include <string>

namespace bimzel {

[[gnu::noinline]] void EnsureRoomForWindows(int open, long long more)
{
    // Zero or negative requests never throw; 9999 open plus 2 more gives 10001, which does.
    if (more > 0 && open + more > MaxOpenWindows) {
        throw ETooManyWindows("Too many windows: at most " + std::to_string(MaxOpenWindows) + " can be open",
                              __builtin_return_address(0));
    }
}

} // namespace bimzel
