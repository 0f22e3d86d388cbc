#pragma once

#include <string>

// Decides before Qt starts whether there is an X display to open, since Qt aborts when there is none, and runs the
// program on X11 when a Wayland session has an X display at hand (see chooseDisplay).
// Returns an error line for stderr, or nothing when start-up may go on.
std::string prepareDisplay(int argc, char **argv);
