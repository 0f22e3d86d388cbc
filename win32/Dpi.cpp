#include "Dpi.h"

namespace {

// Cast through void (*)() so that no compiler complains about the function type of GetProcAddress.
template <class Function> Function user32Function(const char *name)
{
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const FARPROC address = user32 ? GetProcAddress(user32, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

UINT systemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int value = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return value > 0 ? static_cast<UINT>(value) : dpi::standard;
}

} // namespace

namespace dpi {

void becomePerMonitorAware()
{
    using SetContext = BOOL(WINAPI *)(HANDLE);
    static const auto setContext = user32Function<SetContext>("SetProcessDpiAwarenessContext");
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2; the result is not checked, see above.
    if (setContext)
        setContext(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)));
}

UINT forWindow(HWND window)
{
    using GetDpi = UINT(WINAPI *)(HWND);
    static const auto getDpi = user32Function<GetDpi>("GetDpiForWindow");
    const UINT value = getDpi ? getDpi(window) : 0;
    return value ? value : systemDpi();
}

int scaled(int logical, UINT dpi)
{
    return MulDiv(logical, static_cast<int>(dpi), standard);
}

} // namespace dpi
