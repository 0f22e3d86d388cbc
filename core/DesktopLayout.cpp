/*
 * Builds a logical-unit map of screens given in device pixels and converts points between device,
 * logical and toolkit units. The constructor places screens one connected group at a time. The
 * screen holding device (0, 0), or else the first given, goes at its device origin divided by its
 * scale. Every pending screen that touches a placed one along an edge is then set flush against
 * it, and the bounding rectangle grows from the placed screens. Each conversion first picks a
 * screen with screenAt, in the space the point is given in, then scales the point's offset from
 * that screen's origin.
 */
#include "DesktopLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace bimzel {
namespace {

struct Origin {
    double left;
    double top;
};

// The spans are half-open, so touching at an edge is no overlap, and screens that meet only at a
// corner are neither side by side nor stacked.
bool spansOverlap(int a, int aLength, int b, int bLength)
{
    return a < b + bLength && b < a + aLength;
}

// Where screen s lies in logical units when it touches the placed screen p along an edge: flush against p, and
// shifted along the shared edge by its offset in device pixels at p's scale.
std::optional<Origin> besideOf(const ScreenPixels &p, Origin at, const ScreenPixels &s)
{
    const bool sideBySide = spansOverlap(p.y, p.height, s.y, s.height);
    const bool stacked = spansOverlap(p.x, p.width, s.x, s.width);
    const double alongX = at.left + (s.x - p.x) / p.scale;
    const double alongY = at.top + (s.y - p.y) / p.scale;
    // The offset along the shared edge is scaled by p, while the width of a screen to the left is
    // scaled by s. With p at device (0, 0), 1920 wide at scale 1.5, a screen at device x 1920
    // starts at logical 1280, and one to its left, 1280 wide at scale 2, starts at -640.
    if (sideBySide && s.x == p.x + p.width)
        return Origin{at.left + p.width / p.scale, alongY};
    if (sideBySide && s.x + s.width == p.x)
        return Origin{at.left - s.width / s.scale, alongY};
    if (stacked && s.y == p.y + p.height)
        return Origin{alongX, at.top + p.height / p.scale};
    if (stacked && s.y + s.height == p.y)
        return Origin{alongX, at.top - s.height / s.scale};
    return std::nullopt;
}

double distanceSquared(double x, double y, double left, double top, double width, double height)
{
    // This is the distance from the point to the rectangle, zero inside or on an edge: max picks
    // the side the point lies beyond, or 0 when it lies between them.
    const double dx = std::max({left - x, 0.0, x - (left + width)});
    const double dy = std::max({top - y, 0.0, y - (top + height)});
    return dx * dx + dy * dy;
}

int roundToInt(double value)
{
    return int(std::lround(value));
}

} // namespace

DesktopLayout::DesktopLayout(const std::vector<ScreenPixels> &screens)
{
    // m_rect starts at all zeros, so the origin stays inside it even when every screen lies
    // elsewhere.
    place(screens);
    for (const Placed &s : m_screens) {
        m_rect.Left = std::min(m_rect.Left, float(s.left));
        m_rect.Top = std::min(m_rect.Top, float(s.top));
        // Pixels divided by the scale, so 1920 pixels at 175 % give 1097.142857 rather than a truncated 1097.
        m_rect.Right = std::max(m_rect.Right, float(s.left + s.device.width / s.device.scale));
        m_rect.Bottom = std::max(m_rect.Bottom, float(s.top + s.device.height / s.device.scale));
    }
}

void DesktopLayout::place(const std::vector<ScreenPixels> &screens)
{
    std::vector<ScreenPixels> pending;
    for (ScreenPixels s : screens) {
        // !(scale > 0) also catches NaN, so every placed scale is positive and no division below
        // is by zero.
        if (!(s.scale > 0))
            s.scale = 1.0;
        pending.push_back(s);
    }
    const auto holdsOrigin = [](const ScreenPixels &s) {
        return s.x <= 0 && s.y <= 0 && s.x + s.width > 0 && s.y + s.height > 0;
    };
    const auto anchor = std::find_if(pending.begin(), pending.end(), holdsOrigin);
    std::size_t next = anchor == pending.end() ? 0 : std::size_t(anchor - pending.begin());
    while (!pending.empty()) {
        // A screen that touches no placed one lies at its device origin divided by its scale.
        const ScreenPixels s = pending[next];
        pending.erase(pending.begin() + std::ptrdiff_t(next));
        // After the first group, each disconnected group starts from whichever pending screen
        // comes first.
        next = 0;
        m_screens.push_back({s, s.x / s.scale, s.y / s.scale});
        attachNeighbours(pending);
    }
}

void DesktopLayout::attachNeighbours(std::vector<ScreenPixels> &pending)
{
    // The scan restarts after every placement and ends only when a full pass places nothing, so a
    // chain of touching screens is placed in any input order. Each screen is set against the first
    // placed screen it touches, in placing order.
    for (std::size_t i = 0; i < pending.size();) {
        std::optional<Origin> at;
        for (const Placed &p : m_screens) {
            if ((at = besideOf(p.device, {p.left, p.top}, pending[i])))
                break;
        }
        if (!at) {
            ++i;
            continue;
        }
        m_screens.push_back({pending[i], at->left, at->top});
        pending.erase(pending.begin() + std::ptrdiff_t(i));
        // The screen just placed may be the neighbour of one passed over.
        i = 0;
    }
}

const DesktopLayout::Placed *DesktopLayout::screenAt(Point p, Space space) const
{
    const Placed *nearest = nullptr;
    double best = 0;
    for (const Placed &s : m_screens) {
        const ScreenPixels &d = s.device;
        double left = d.x, top = d.y, width = d.width, height = d.height;
        // Toolkit space keeps the device origin but scales the extent; only Logical takes the
        // placed origin.
        if (space != Space::Device) {
            width /= d.scale;
            height /= d.scale;
        }
        if (space == Space::Logical) {
            left = s.left;
            top = s.top;
        }
        // The point is taken at its pixel's centre, so on screens meeting at x 1920, pixel 1920
        // (1920.5) lies only in the right-hand screen and not on the shared edge.
        const double distance = distanceSquared(p.x + 0.5, p.y + 0.5, left, top, width, height);
        // A tie keeps the earlier screen, and the scan stops at the first screen that holds the
        // point. The result is null only when no screen is known.
        if (!nearest || distance < best) {
            nearest = &s;
            best = distance;
        }
        if (distance == 0)
            break;
    }
    return nearest;
}

Point DesktopLayout::toDevice(Point logical) const
{
    const Placed *s = screenAt(logical, Space::Logical);
    // With no screens the point comes back unchanged, as in every conversion here.
    if (!s)
        return logical;
    // For a screen at device x 1920, scale 1.5 and logical left 1280, logical x 1380 gives 1920 +
    // round(100 × 1.5) = 2070.
    return {s->device.x + roundToInt((logical.x - s->left) * s->device.scale),
            s->device.y + roundToInt((logical.y - s->top) * s->device.scale)};
}

double DesktopLayout::scaleAt(Point logical) const
{
    const Placed *s = screenAt(logical, Space::Logical);
    // A point with no screen to go by is taken at scale 1.
    return s ? s->device.scale : 1.0;
}

Point DesktopLayout::toLogical(Point device) const
{
    const Placed *s = screenAt(device, Space::Device);
    if (!s)
        return device;
    // On the same screen, device x 2070 gives round(1280 + 150 / 1.5) = 1380.
    return {roundToInt(s->left + (device.x - s->device.x) / s->device.scale),
            roundToInt(s->top + (device.y - s->device.y) / s->device.scale)};
}

Point DesktopLayout::toolkitToDevice(Point toolkit) const
{
    const Placed *s = screenAt(toolkit, Space::Toolkit);
    if (!s)
        return toolkit;
    // On the same screen, toolkit x 2020 is 100 past the device origin and so maps to 1920 + 150 =
    // 2070.
    return {s->device.x + roundToInt((toolkit.x - s->device.x) * s->device.scale),
            s->device.y + roundToInt((toolkit.y - s->device.y) * s->device.scale)};
}

Point DesktopLayout::deviceToToolkit(Point device) const
{
    const Placed *s = screenAt(device, Space::Device);
    if (!s)
        return device;
    return {s->device.x + roundToInt((device.x - s->device.x) / s->device.scale),
            s->device.y + roundToInt((device.y - s->device.y) / s->device.scale)};
}

} // namespace bimzel
