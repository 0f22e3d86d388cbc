#pragma once

#include <string>

namespace bimzel {

// What start-up knows about where the program could show its windows.
struct DisplayFacts {
    std::string platformOption{};   // the toolkit's -platform option, empty when not given
    std::string platformVariable{}; // QT_QPA_PLATFORM
    std::string xDisplay{};         // -display, else DISPLAY
    bool xReachable = false;        // a connection to xDisplay was accepted
    std::string waylandDisplay{};   // WAYLAND_DISPLAY
    std::string xRefusal{};         // the reason the X server gave for refusing the connection, if any
};

struct DisplayChoice {
    std::string platform{}; // the toolkit platform to run on; empty: the one chosen stands
    std::string error{};    // one line for stderr; start-up ends with it when not empty
};

// The windows place themselves, which only X11 lets a program do: on a Wayland session the program runs on its
// X server (Xwayland), and without one it says so rather than let the toolkit abort. A platform chosen that is
// neither X11 nor Wayland (offscreen, for the tests) stands.
DisplayChoice chooseDisplay(const DisplayFacts &facts);

} // namespace bimzel
