#pragma once

#include "Geometry.h"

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

// Where every screen lies in logical units, and the one mapping between those and device pixels. Each screen
// enters at its own scale, and screens that touch in device pixels touch in logical units too, so the desktop
// has no gaps and no overlaps whatever the scales. A point belongs to the screen that holds it (or, off every
// screen, to the nearest) and is scaled about that screen's origin. The screen holding device pixel (0, 0) has
// its logical origin there too.
class DesktopLayout {
public:
    DesktopLayout() = default;
    explicit DesktopLayout(const std::vector<ScreenPixels> &screens);

    // The smallest rectangle that holds every screen and the origin.
    DesktopRect rect() const { return m_rect; }

    Point toDevice(Point logical) const;
    Point toLogical(Point device) const;
    // The scale of the screen a window standing at `logical` is on, which its size and picture in device pixels
    // take: that of its top-left corner, which places it.
    double scaleAt(Point logical) const;

    // The toolkit's own units, in which each screen keeps its origin in device pixels and only its extent is
    // scaled. Pointer positions arrive in them and window positions are given in them.
    Point toolkitToDevice(Point toolkit) const;
    Point deviceToToolkit(Point device) const;

private:
    struct Placed {
        ScreenPixels device;
        double left = 0; // logical origin
        double top = 0;
    };
    enum class Space { Logical, Device, Toolkit };
    const Placed *screenAt(Point p, Space space) const;
    void place(const std::vector<ScreenPixels> &screens);
    void attachNeighbours(std::vector<ScreenPixels> &pending);

    std::vector<Placed> m_screens;
    DesktopRect m_rect;
};

} // namespace bimzel
