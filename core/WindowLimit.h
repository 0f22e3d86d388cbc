#pragma once

namespace bimzel {

// Throws ETooManyWindows when opening `more` windows next to `open` would pass the limit.
void ensureRoomForWindows(int open, long long more);

// How a window the program opens comes up. The windows asked for on the command line come as a batch whose room
// is made at once, so that a number far too large is refused before any opens, and they are shown without taking
// the focus: the first window, shown last, takes it, and the window manager would otherwise work through every
// hand-over, for minutes at thousands of windows, before it passed on the user's next click. A window the user
// opens takes the focus, as one just asked for does.
struct Opening {
    bool fromCommandLine = false;
    bool activate() const { return !fromCommandLine; }
    // Throws ETooManyWindows when this one window would pass the limit (its batch has made room for it already).
    void ensureRoom(int open) const;
};

} // namespace bimzel
