#include "StartupError.h"

#include <cstdio>

namespace bimzel {

std::string startupErrorText(const std::string &className, const std::string &moduleName, std::uint32_t address,
                             const std::string &message)
{
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(address));
    const bool endsInPeriod = !message.empty() && message.back() == '.';
    return "Exception " + className + " in module " + moduleName + " at " + hex + ".\r\n" + message +
           (endsInPeriod ? "" : ".") + "\r\n";
}

std::string oneLine(const std::string &text)
{
    std::string line;
    for (const char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            line += ' ';
            continue;
        }
        line += c;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace bimzel
