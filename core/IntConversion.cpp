/*
 * Parses text to a signed 32-bit integer by hand, in decimal or hexadecimal. It raises
 * EConvertError through one never-inlined helper, so the address it reports lies inside StrToInt.
 */
#include "IntConversion.h"

#include "Exception.h"

#include <cstdint>

namespace bimzel {
namespace {

[[noreturn]] BIMZEL_NOINLINE void raiseNotAnInteger(const std::string &text)
{
    throw EConvertError("'" + text + "' is not a valid integer value", BIMZEL_RETURN_ADDRESS());
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

BIMZEL_NOINLINE int StrToInt(const std::string &text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Only spaces are skipped; a tab, or a trailing space, raises.
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    // The sign comes before any hex prefix, so "-$10" gives -16, and a sign or prefix with nothing
    // after it raises below.
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        raiseNotAnInteger(text);

    if (hex) {
        std::uint32_t value = 0;
        for (; i < n; ++i) {
            const int digit = hexDigitValue(text[i]);
            // A ninth significant digit would not fit in 32 bits.
            if (digit < 0 || value > 0x0FFFFFFFu)
                raiseNotAnInteger(text);
            value = value * 16 + std::uint32_t(digit);
        }
        // Values from 80000000 are the negative numbers with the same bits; the sign negates modulo 2^32.
        if (negative)
            value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            raiseNotAnInteger(text);
        value = value * 10 + (c - '0');
        // The check stops at 2147483648, so the 64-bit sum never overflows. That one value is let
        // through for "-2147483648" and rejected below when there is no minus sign.
        if (value > 2147483648LL)
            raiseNotAnInteger(text);
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        raiseNotAnInteger(text);
    return static_cast<int>(value);
}

} // namespace bimzel
