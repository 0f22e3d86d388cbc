#pragma once

#include <string>

// Decides before Qt starts whether there is a display to open, since Qt aborts when there is none. Under a
// Wayland session with an X display at hand it picks X11, where a program may place its own windows.
// Returns an error line for stderr, or nothing when start-up may go on.
std::string prepareDisplay(int argc, char **argv);
