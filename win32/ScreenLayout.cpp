/*
 * Reads the monitors' rectangles and scales from the system into a DesktopLayout, cached in one
 * variable until forget clears it. Points are converted between device pixels and logical units
 * through that layout. layout reads lazily, so the first call after forget reads the system again.
 */
#include "ScreenLayout.h"

#include "Dpi.h"

#include <optional>
#include <vector>

namespace {

std::optional<bimzel::DesktopLayout> cached;

// GetDpiForMonitor is Windows 8.1's: looked up at run time, so that the program still starts on Windows 7.
UINT monitorDpi(HMONITOR monitor)
{
    using GetDpi = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
    // The function is looked up once, on the first call. shcore stays loaded, and if the function
    // is missing the pointer is left null.
    static const GetDpi getDpi = [] {
        const HMODULE shcore = LoadLibraryW(L"shcore.dll");
        const FARPROC address = shcore ? GetProcAddress(shcore, "GetDpiForMonitor") : nullptr;
        return reinterpret_cast<GetDpi>(reinterpret_cast<void (*)()>(address));
    }();
    const int effectiveDpi = 0; // MDT_EFFECTIVE_DPI
    UINT x = 0;
    UINT y = 0;
    // If the call fails or reports a zero DPI, the system DPI is used instead.
    if (getDpi && SUCCEEDED(getDpi(monitor, effectiveDpi, &x, &y)) && x > 0)
        return x;
    return dpi::forWindow(nullptr);
}

BOOL CALLBACK addScreen(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A monitor whose info cannot be read is skipped, and returning TRUE keeps the enumeration
    // going.
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT &r = info.rcMonitor;
        reinterpret_cast<std::vector<bimzel::ScreenPixels> *>(list)->push_back(
            {r.left, r.top, r.right - r.left, r.bottom - r.top, monitorDpi(monitor) / double(dpi::standard)});
    }
    return TRUE;
}

bimzel::DesktopLayout readLayout()
{
    std::vector<bimzel::ScreenPixels> found;
    EnumDisplayMonitors(nullptr, nullptr, addScreen, reinterpret_cast<LPARAM>(&found));
    // No screen to be found: better the primary screen's size than a desktop of no size at all.
    if (found.empty())
        found.push_back({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                         dpi::forWindow(nullptr) / double(dpi::standard)});
    return bimzel::DesktopLayout(found);
}

} // namespace

namespace screens {

const bimzel::DesktopLayout &layout()
{
    // The returned reference lasts only until the next forget, which destroys the cached layout.
    if (!cached)
        cached = readLayout();
    return *cached;
}

void forget()
{
    cached.reset();
}

bimzel::Point toLogical(POINT device)
{
    return layout().toLogical({device.x, device.y});
}

POINT toDevice(bimzel::Point logical)
{
    const bimzel::Point device = layout().toDevice(logical);
    return {device.x, device.y};
}

} // namespace screens
