#include "X11Desktop.h"

#include "X11Connection.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace x11 {

void skipTaskbar(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // Qt keeps states already on an unmapped window when it adds its own, such as staying on top.
    static const xcb_atom_t state = atom("_NET_WM_STATE");
    static const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), state, XCB_ATOM_ATOM, 32, 1, &skip);
}

namespace {

std::vector<xcb_rectangle_t> shapeRectangles(const std::vector<QRect> &runs)
{
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(runs.size());
    for (const QRect &r : runs)
        rects.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    return rects;
}

void setInputShape(xcb_connection_t *c, xcb_window_t id, const std::vector<xcb_rectangle_t> &rects)
{
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                         uint32_t(rects.size()), rects.data());
}

} // namespace

void applyShape(QWidget *window, const std::vector<QRect> &runs, bool bounding)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const std::vector<xcb_rectangle_t> rects = shapeRectangles(runs);
    const auto id = xcb_window_t(window->winId());
    setInputShape(c, id, rects);
    if (bounding) {
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                             uint32_t(rects.size()), rects.data());
    } else {
        // A compositor blends the soft edges; the outline must be the full window again.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_PIXMAP_NONE);
    }
    xcb_flush(c);
}

void applyInputShapeAgain(QWidget *window, const std::vector<QRect> &runs)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    setInputShape(c, xcb_window_t(window->winId()), shapeRectangles(runs));
    xcb_flush(c);
}

bool isMapNotify(const QByteArray &eventType, void *message)
{
    return eventType == "xcb_generic_event_t" &&
           (static_cast<xcb_generic_event_t *>(message)->response_type & 0x7f) == XCB_MAP_NOTIFY;
}

} // namespace x11
