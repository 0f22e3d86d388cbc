// libFuzzer target: bimzel::StrToInt against a second, plainly written model of the same rules. Any disagreement
// in the outcome, the value or the error message traps.

#include "Exception.h"
#include "IntConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the digits as a whole: the length check comes first, so 64 bits cannot overflow.
std::optional<std::int64_t> Model(const std::string &text)
{
    std::string rest = text;
    while (!rest.empty() && rest.front() == ' ')
        rest.erase(0, 1);
    bool minus = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        minus = rest.front() == '-';
        rest.erase(0, 1);
    }

    bool hex = false;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        hex = true;
        rest.erase(0, 1);
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hex = true;
        rest.erase(0, 2);
    }
    if (rest.empty())
        return std::nullopt;
    for (char c : rest) {
        if (!(hex ? IsHexDigit(c) : IsDecimalDigit(c)))
            return std::nullopt;
    }
    const std::string significant = rest.substr(std::min(rest.find_first_not_of('0'), rest.size()));

    if (hex) {
        // A digit is taken only while the value so far fits in 28 bits: at most 8 significant digits.
        if (significant.size() > 8)
            return std::nullopt;
        std::int64_t value = significant.empty() ? 0 : std::stoll(significant, nullptr, 16);
        if (value >= 0x80000000LL)
            value -= 0x100000000LL; // the negative number with the same 32 bits
        if (minus)
            value = -value;
        if (value > 0x7FFFFFFFLL)
            value -= 0x100000000LL; // -(-2^31) wraps back to -2^31
        return value;
    }

    if (significant.size() > 10)
        return std::nullopt;
    std::int64_t value = significant.empty() ? 0 : std::stoll(significant, nullptr, 10);
    if (minus)
        value = -value;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return value;
}

std::string Printable(const std::string &text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

[[noreturn]] void Disagree(const std::string &text, const std::string &what)
{
    std::fprintf(stderr, "\nStrToInt(\"%s\"): %s\n", Printable(text).c_str(), what.c_str());
    std::fflush(stderr);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A command-line argument ends at its first NUL.
    const std::string text(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), size));
    const std::optional<std::int64_t> expected = Model(text);
    try {
        const int actual = bimzel::StrToInt(text);
        if (!expected)
            Disagree(text, "converted to " + std::to_string(actual) + ", expected the conversion error");
        if (actual != *expected)
            Disagree(text, "converted to " + std::to_string(actual) + ", expected " + std::to_string(*expected));
    } catch (const bimzel::EConvertError &error) {
        if (expected)
            Disagree(text, "conversion error, expected " + std::to_string(*expected));
        const std::string message = "'" + text + "' is not a valid integer value";
        if (error.what() != message)
            Disagree(text, "message \"" + Printable(error.what()) + "\", expected \"" + Printable(message) + "\"");
        if (std::strcmp(error.className(), "EConvertError") != 0)
            Disagree(text, std::string("class name ") + error.className());
    } catch (const std::exception &error) {
        Disagree(text, std::string("unexpected exception: ") + error.what());
    }
    return 0;
}
