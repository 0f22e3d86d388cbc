#pragma once

#include "Motion.h"

#include <vector>

namespace bimzel {

// One screen as the display server sees it: device pixels and the scale that maps them to logical units.
struct ScreenPixels {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double scale = 1.0;
};

// The smallest rectangle in logical units that holds every screen; it always holds the origin.
DesktopRect DesktopRectOf(const std::vector<ScreenPixels> &screens);

} // namespace bimzel
