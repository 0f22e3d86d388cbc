#pragma once

#include "WindowLimit.h"

#include <functional>
#include <string>
#include <vector>

namespace bimzel {

// Reads "/count N" options once per run. arguments[0] is the program itself and is not examined. firstForm is
// cleared by the first call that finds any argument, so later windows leave the command line alone.
// spawnExtra(N - 1) is called for every "/count N" with N >= 2; an argument that is not an integer raises
// EConvertError and ends the scan.
void scanCommandLine(const std::vector<std::string> &arguments, bool &firstForm,
                     const std::function<void(int extraWindows)> &spawnExtra);

// The first window's creation handler: opens the windows the command line asks for, each "/count N" its N - 1
// as one batch, room made for the whole batch before any of it opens. `openCount` tells how many are open now;
// `open` opens one.
void openCommandLineWindows(const std::vector<std::string> &arguments, bool &firstForm,
                            const std::function<int()> &openCount, const std::function<void(Opening)> &open);

} // namespace bimzel
