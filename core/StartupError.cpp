/*
 * Builds the start-up error box's text and two views of a finished text. One view folds it onto
 * one line for stderr. The other walks it byte by byte, keeping well-formed UTF-8 sequences whole
 * and writing every other byte as a hex escape.
 */
#include "StartupError.h"

#include <cstdio>

namespace bimzel {

std::string startupErrorText(const std::string &className, const std::string &moduleName, std::uint32_t address,
                             const std::string &message)
{
    char hex[9];
    // Nine chars hold eight hex digits and the terminator: address 0x1A2B prints as 00001A2B.
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(address));
    // A message already ending in "." gets no second one; an empty message ends up as "." alone.
    const bool endsInPeriod = !message.empty() && message.back() == '.';
    return "Exception " + className + " in module " + moduleName + " at " + hex + ".\r\n" + message +
           (endsInPeriod ? "" : ".") + "\r\n";
}

std::string oneLine(const std::string &text)
{
    std::string line;
    for (const char c : text) {
        // CR is dropped and LF turns into a space, so "A.\r\nB.\r\n" becomes "A. B. " and then,
        // with the trailing space trimmed, "A. B.".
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

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0: no overlong forms, surrogates or code points past
// U+10FFFF.
std::size_t utf8Length(const std::string &text, std::size_t at)
{
    // A byte past the end reads as 0, which fails every continuation check, so a sequence cut
    // short by the end of the text gives 0 rather than reading beyond it.
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    // C0 and C1 would only start overlong forms of ASCII, and leads from F5 up would go past
    // U+10FFFF, so none of them starts a sequence.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // The second byte's range depends on the lead; the rest are 80..BF.
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    // E0 and F0 raise the floor to shut out overlong forms; ED lowers the ceiling to shut out
    // surrogates, and F4 to stop at U+10FFFF.
    if (length == 0 || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

std::string visibleText(const std::string &text)
{
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = utf8Length(text, at)) {
            shown.append(text, at, length);
            at += length;
            continue;
        }
        char escaped[5];
        // Five chars hold the backslash, x, two digits and the terminator. Only this byte is
        // escaped and the scan goes on at the next, so C3 followed by 'A' shows as \xC3A.
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at]));
        shown += escaped;
        ++at;
    }
    return shown;
}

} // namespace bimzel
