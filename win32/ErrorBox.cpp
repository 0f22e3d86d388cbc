#include "ErrorBox.h"

#include "BoxText.h"
#include "ErrorBoxes.h"
#include "Text.h"

#include <windows.h>

#include <map>

namespace {

const UINT showPendingError = WM_APP;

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

// The text as a box shows it: each line cut in the middle where it would not fit the primary monitor, measured in
// the font message boxes use. Left whole, a long word would make the box wider than the screen.
std::wstring boxText(const std::wstring &message)
{
    RECT workArea{};
    const int screenWidth =
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0) ? workArea.right - workArea.left : 0;
    const HDC screen = GetDC(nullptr);
    if (!screen)
        return message; // nothing to measure with
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    const HFONT font = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)
                           ? CreateFontIndirectW(&metrics.lfMessageFont)
                           : nullptr;
    const HGDIOBJ previous = SelectObject(screen, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    const std::u16string fitted =
        bimzel::fitBoxText(std::u16string(message.begin(), message.end()), bimzel::boxTextWidest(screenWidth),
                           [screen](const std::u16string &piece) {
                               const std::wstring text(piece.begin(), piece.end());
                               SIZE size{};
                               GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
                               return static_cast<int>(size.cx);
                           });
    SelectObject(screen, previous);
    if (font)
        DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return std::wstring(fitted.begin(), fitted.end());
}

bimzel::ErrorBoxes<const void *> boxes;
// Failures waiting for their box, by source.
std::map<const void *, std::wstring> pending;

LRESULT CALLBACK reporterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != showPendingError)
        return DefWindowProcW(window, message, wParam, lParam);
    const auto *source = reinterpret_cast<const void *>(lParam);
    const auto found = pending.find(source);
    if (found != pending.end()) {
        const std::wstring message = found->second;
        pending.erase(found);
        showError(message);
    }
    boxes.closed(source);
    return 0;
}

// A message-only window of its own: the failing window may be gone by the time its box is due.
HWND reporter()
{
    static const HWND window = [] {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = reporterProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = L"BimzelErrorReporter";
        RegisterClassExW(&windowClass);
        return CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                               nullptr);
    }();
    return window;
}

} // namespace

void showError(const std::wstring &message)
{
    writeToStdErr(message);
    // Top-most, or the picture windows, top-most themselves, would hide it.
    MessageBoxW(GetActiveWindow(), boxText(message).c_str(), L"Error", MB_ICONERROR | MB_OK | MB_TOPMOST);
}

void reportError(const void *source, const std::wstring &message)
{
    if (!boxes.open(source))
        return;
    const HWND window = reporter();
    if (!window || !PostMessageW(window, showPendingError, 0, reinterpret_cast<LPARAM>(source))) {
        showError(message); // no way to wait: at once rather than never
        boxes.closed(source);
        return;
    }
    pending.emplace(source, message);
}

int showStartupError(const std::wstring &text, const std::wstring &line)
{
    writeToStdErr(line);
    MessageBoxW(nullptr, boxText(text).c_str(), L"Application Error", MB_ICONERROR | MB_OK | MB_TASKMODAL);
    return 1;
}
