#pragma once

#include <windows.h>

#include <string>

// A failure of a system call, with what the program was doing and the system's code.
class Win32Error {
public:
    explicit Win32Error(std::wstring message) : m_message(std::move(message)) {}
    const std::wstring &message() const { return m_message; }

    // The last error of a Win32 call that just failed.
    [[noreturn]] static void throwLast(const wchar_t *doing);
    [[noreturn]] static void throwResult(const wchar_t *doing, HRESULT result);

private:
    std::wstring m_message;
};

inline void checkResult(HRESULT result, const wchar_t *doing)
{
    if (FAILED(result))
        Win32Error::throwResult(doing, result);
}
