#include "CommandLine.h"

#include "IntConversion.h"

namespace bimzel {

void scanCommandLine(const std::vector<std::string> &arguments, bool &firstForm,
                     const std::function<void(int extraWindows)> &spawnExtra)
{
    if (!firstForm)
        return;
    const std::size_t count = arguments.empty() ? 0 : arguments.size() - 1;
    for (std::size_t i = 1; i <= count; ++i) {
        firstForm = false;
        if (arguments[i] != "/count")
            continue;
        // Past the last argument reads as the empty text, which is not an integer.
        const int windows = StrToInt(i + 1 <= count ? arguments[i + 1] : std::string());
        if (windows >= 2)
            spawnExtra(windows - 1);
        // The number itself is examined on the next pass like any other argument.
    }
}

void openCommandLineWindows(const std::vector<std::string> &arguments, bool &firstForm,
                            const std::function<int()> &openCount, const std::function<void(Opening)> &open)
{
    scanCommandLine(arguments, firstForm, [&](int extraWindows) {
        ensureRoomForWindows(openCount(), extraWindows);
        for (int i = 0; i < extraWindows; ++i)
            open(Opening{true});
    });
}

} // namespace bimzel
