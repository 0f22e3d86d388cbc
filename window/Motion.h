#pragma once

// The diagonal glide and the turn at the desktop's edges, free of any GUI type.

namespace bimzel {

// The desktop's extent in logical units; edges need not be whole on a fractional scale.
struct DesktopRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

struct Motion {
    int Left = 0;
    int Top = 0;
    int dirX = 1;
    int dirY = 1;
};

inline constexpr int StepUnits = 5;

// One tick: move by the step, then turn on every axis where the window ran past an edge. The position is never
// corrected, so a window may stand up to one step outside and walks back on the next ticks.
Motion NextMotion(Motion current, int Width, int Height, const DesktopRect &desktop);

} // namespace bimzel
