/*
 * Builds the text of the box that ends a failed start, finds where in its module the error was
 * raised, and folds that text onto one line for stderr.
 */
#include "StartupError.h"

#include <cstdio>
#include <dlfcn.h>

namespace bimzel {

std::string StartupErrorText(const std::string &className, const std::string &moduleName, std::uint32_t address,
                             const std::string &message)
{
    // Eight hex digits plus the terminator; a 32-bit address always fits, so 0x1A2B prints as
    // 00001A2B.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(address));
    // An empty message gets a lone "." and one already ending in a period gets none added.
    const bool endsInPeriod = !message.empty() && message.back() == '.';
    return "Exception " + className + " in module " + moduleName + " at " + hex + ".\r\n" + message +
           (endsInPeriod ? "" : ".") + "\r\n";
}

std::uint32_t ModuleOffset(const void *codeAddress)
{
    Dl_info info{};
    const auto address = reinterpret_cast<std::uintptr_t>(codeAddress);
    // With no module found, the raw address, cut to 32 bits, stands in its place.
    if (dladdr(codeAddress, &info) == 0 || info.dli_fbase == nullptr)
        return static_cast<std::uint32_t>(address);
    return static_cast<std::uint32_t>(address - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

std::string OneLine(const std::string &text)
{
    std::string line;
    for (const char c : text) {
        // CR is dropped and LF becomes a space, so each CR LF line end turns into one space and
        // the trailing ones are trimmed.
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
