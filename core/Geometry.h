#pragma once

namespace bimzel {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point &) const = default;
};

// The desktop's extent in logical units; edges need not be whole on a fractional scale.
struct DesktopRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

} // namespace bimzel
