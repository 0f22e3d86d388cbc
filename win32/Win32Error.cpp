/*
 * Builds a Win32Error's text from what was being done, the code in hex and the system's own
 * description of that code.
 */
#include "Win32Error.h"

#include <cwchar>

namespace {

std::wstring systemText(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // A failed lookup leaves text null and length 0, which gives an empty string. The line break
    // that ends the system's text is trimmed below.
    std::wstring result(text ? text : L"", length);
    LocalFree(text);
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' '))
        result.pop_back();
    return result;
}

std::wstring describe(const wchar_t *doing, DWORD code)
{
    wchar_t hex[16];
    // Code 5 prints as 0x00000005, and an HRESULT such as E_FAIL prints as 0x80004005.
    std::swprintf(hex, 16, L"0x%08lX", static_cast<unsigned long>(code));
    std::wstring message = std::wstring(doing) + L" failed (" + hex + L")";
    const std::wstring text = systemText(code);
    return text.empty() ? message + L"." : message + L": " + text;
}

} // namespace

void Win32Error::throwLast(const wchar_t *doing)
{
    // GetLastError is read before describe runs, since the calls inside describe could change it.
    throw Win32Error(describe(doing, GetLastError()));
}

void Win32Error::throwResult(const wchar_t *doing, HRESULT result)
{
    throw Win32Error(describe(doing, static_cast<DWORD>(result)));
}
