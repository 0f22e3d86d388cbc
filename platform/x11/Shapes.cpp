/*
 * Turns device-pixel rectangles into SHAPE requests. The input shape is always set to them; the
 * bounding shape gets either the same rectangles or is reset to the whole window.
 */
#include "Shapes.h"

#include <xcb/shape.h>

namespace x11 {

namespace {

void setRuns(xcb_connection_t *c, xcb_window_t id, xcb_shape_kind_t kind, const std::vector<QRect> &runs)
{
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(runs.size());
    for (const QRect &r : runs)
        rects.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    // YX-banded ordering is a promise that the runs are already sorted in bands by y, then x; the
    // caller's runs must keep that order.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0, uint32_t(rects.size()),
                         rects.data());
}

} // namespace

void setShape(xcb_connection_t *c, xcb_window_t id, const std::vector<QRect> &runs, bool bounding)
{
    setInputShape(c, id, runs);
    if (bounding)
        setRuns(c, id, XCB_SHAPE_SK_BOUNDING, runs);
    else
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_PIXMAP_NONE);
}

void setInputShape(xcb_connection_t *c, xcb_window_t id, const std::vector<QRect> &runs)
{
    setRuns(c, id, XCB_SHAPE_SK_INPUT, runs);
}

void setInputShapeAfterMap(xcb_connection_t *c, xcb_window_t id, const std::vector<QRect> &runs)
{
    setInputShape(c, id, runs);
}

} // namespace x11
