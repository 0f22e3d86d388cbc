#include "ErrorBox.h"

#include <windows.h>

namespace {

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int wide = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, result.data(), length, nullptr, nullptr);
    return result;
}

// A GUI program has no stderr unless its starter handed one over; then the message goes there too, one line.
void writeToStdErr(const std::wstring &message)
{
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    std::string line = utf8(message);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    line += '\n';
    DWORD written = 0;
    WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

} // namespace

void showError(const std::wstring &message)
{
    writeToStdErr(message);
    // Top-most, or the picture windows, top-most themselves, would hide it.
    MessageBoxW(GetActiveWindow(), message.c_str(), L"Error", MB_ICONERROR | MB_OK | MB_TOPMOST);
}

int showStartupError(const std::wstring &message)
{
    writeToStdErr(message);
    MessageBoxW(nullptr, message.c_str(), L"Application Error", MB_ICONERROR | MB_OK | MB_TASKMODAL);
    return 1;
}
