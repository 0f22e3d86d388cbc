#pragma once

#include <windows.h>

// Per-monitor DPI through functions that older Windows lacks, looked up at run time.
namespace dpi {

constexpr UINT standard = 96;

// Asks for per-monitor (v2) awareness; a refusal means the manifest already gave it, or the system has none.
void becomePerMonitorAware();
// The DPI the window is shown at; the system DPI where windows have none of their own.
UINT forWindow(HWND window);
// Logical units to device pixels, rounded half away from zero.
int scaled(int logical, UINT dpi);

} // namespace dpi
