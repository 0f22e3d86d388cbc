#pragma once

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

} // namespace bimzel
