/*
 * Converts between UTF-16 and UTF-8 in two calls: the first measures the result and the second
 * fills a string of exactly that size.
 */
#include "Text.h"

#include <windows.h>

std::string utf8(const std::wstring &text)
{
    // Empty input returns early, since a zero length is not a valid input to the conversion call.
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    // If the measuring call fails, the result is an empty string. Because the length is passed
    // explicitly, no terminating null is counted.
    std::string result(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), bytes, nullptr, nullptr);
    return result;
}

std::wstring wide(const std::string &text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring result(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), units);
    return result;
}
