/*
 * Refuses any opening that would pass the open-window limit, checking a whole batch at once or one
 * window at a time.
 */
#include "WindowLimit.h"

#include "Exception.h"
#include "Tunables.h"

#include <string>

namespace bimzel {

BIMZEL_NOINLINE void ensureRoomForWindows(int open, long long more)
{
    // A count of zero or less never throws, and open + more is computed as long long, so a huge
    // count cannot wrap.
    if (more > 0 && open + more > MaxOpenWindows) {
        throw ETooManyWindows("Too many windows: at most " + std::to_string(MaxOpenWindows) + " can be open",
                              BIMZEL_RETURN_ADDRESS());
    }
}

void Opening::ensureRoom(int open) const
{
    if (!fromCommandLine)
        ensureRoomForWindows(open, 1);
}

} // namespace bimzel
