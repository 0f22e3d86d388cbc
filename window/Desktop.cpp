#include "Desktop.h"

#include <algorithm>

namespace bimzel {

DesktopRect DesktopRectOf(const std::vector<ScreenPixels> &screens)
{
    DesktopRect rect;
    for (const ScreenPixels &s : screens) {
        const double scale = s.scale > 0 ? s.scale : 1.0;
        // Pixels divided by the scale, so 1920 pixels at 175 % give 1097.142857 rather than a truncated 1097.
        rect.Left = std::min(rect.Left, float(s.x / scale));
        rect.Top = std::min(rect.Top, float(s.y / scale));
        rect.Right = std::max(rect.Right, float((double(s.x) + s.width) / scale));
        rect.Bottom = std::max(rect.Bottom, float((double(s.y) + s.height) / scale));
    }
    return rect;
}

} // namespace bimzel
