#pragma once

#include "Geometry.h"

// The diagonal glide and the turn at the desktop's edges.

namespace bimzel {

struct Motion {
    int Left = 0;
    int Top = 0;
    int dirX = 1;
    int dirY = 1;
};

// One tick: move by the step, then turn on every axis where the window ran past an edge. The position is never
// corrected, so a window may stand up to one step outside and walks back on the next ticks.
Motion nextMotion(Motion current, int Width, int Height, const DesktopRect &desktop);

} // namespace bimzel
