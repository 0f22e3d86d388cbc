#include "X11Desktop.h"

#include "X11Connection.h"

#include <QGuiApplication>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QHash>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>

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

void map(QWidget *window, bool takeFocus, bool offTaskbar)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    static const xcb_atom_t state = atom("_NET_WM_STATE");
    // In one change: the toolkit reads the states again, waiting on the server, after each. The second is the
    // older name some managers read.
    static const xcb_atom_t states[] = {atom("_NET_WM_STATE_ABOVE"), atom("_NET_WM_STATE_STAYS_ON_TOP"),
                                        atom("_NET_WM_STATE_SKIP_TASKBAR")};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, offTaskbar ? 3 : 2, states);
    if (!takeFocus) {
        static const xcb_atom_t userTime = atom("_NET_WM_USER_TIME");
        const uint32_t never = 0; // no user action ever happened in the window: the manager leaves the focus be
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, userTime, XCB_ATOM_CARDINAL, 32, 1, &never);
    }
    xcb_map_window(c, id);
    xcb_flush(c);
}

void unmap(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    xcb_unmap_window(c, xcb_window_t(window->winId()));
    xcb_flush(c);
}

bool canPaintFromServer()
{
    // The display's visuals do not change while the program runs: look once.
    static const bool possible = [] {
        xcb_connection_t *c = connection();
        if (!c)
            return false;
        for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(c)); screens.rem; xcb_screen_next(&screens)) {
            for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
                if (depths.data->depth != 32)
                    continue;
                for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                     xcb_visualtype_next(&visuals)) {
                    if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                        return true;
                }
            }
        }
        return false;
    }();
    return possible;
}

void paintFromServer(QWidget *window, const QImage &image)
{
    xcb_connection_t *c = connection();
    if (!c || image.isNull())
        return;
    const auto id = xcb_window_t(window->winId());

    static QHash<qint64, xcb_pixmap_t> pixmaps;
    xcb_pixmap_t pixmap = pixmaps.value(image.cacheKey());
    if (!pixmap) {
        pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, 32, pixmap, id, uint16_t(image.width()), uint16_t(image.height()));
        const xcb_gcontext_t gc = xcb_generate_id(c);
        xcb_create_gc(c, gc, pixmap, 0, nullptr);
        // In bands, so that no request passes the server's size limit however large the scale.
        const int bandRows = std::max(1, int(60000 / image.bytesPerLine()));
        for (int top = 0; top < image.height(); top += bandRows) {
            const int rows = std::min(bandRows, image.height() - top);
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(image.width()), uint16_t(rows), 0,
                          int16_t(top), 0, 32, uint32_t(rows * image.bytesPerLine()), image.constScanLine(top));
        }
        xcb_free_gc(c, gc);
        pixmaps.insert(image.cacheKey(), pixmap);
    }
    xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(c, 0, id, 0, 0, 0, 0);
    xcb_flush(c);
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
