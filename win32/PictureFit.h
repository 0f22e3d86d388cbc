#pragma once

#include <windows.h>

// Where the picture goes in a client area, in device pixels: scaled to fit with its aspect kept, centred, the
// left and top edges cut toward zero and the size rounded. The same rule as the X11 build, so that both show the
// same pixels.
RECT fittedDeviceRect(SIZE picture, SIZE logicalClient, double deviceRatio);
