#pragma once

#include "DesktopLayout.h"

#include <windows.h>

// Where the screens lie in logical units, read from the system once and kept until the screens or their scales
// change: a tick of every window asks for it.
namespace screens {

const bimzel::DesktopLayout &layout();
// The screens, their arrangement or their scales changed.
void forget();

bimzel::Point toLogical(POINT device);
POINT toDevice(bimzel::Point logical);

} // namespace screens
