/*
 * Talks to the X server over the toolkit's XCB connection for what the toolkit does not offer:
 * window states, shapes, server-drawn backgrounds, event tests and compositor tracking. Each call
 * that needs the connection first asks connection(), which is null when the application is not on
 * X11, and then returns false or does nothing. Atoms are interned through blocking round trips.
 * CompositorWatch reads the compositor selection's owner once and, where XFixes is present,
 * follows changes of owner through an application-wide native event filter.
 */
#include "X11Desktop.h"

#include <QGuiApplication>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QHash>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace X11Desktop {
namespace {

xcb_connection_t *connection()
{
    // qGuiApp is null before the application exists, and the X11 interface is null on other
    // platforms.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // An only_if_exists of 0 makes the server create the atom if it is new; waiting for the reply
    // blocks.
    auto cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    // A failed request gives a null reply and XCB_ATOM_NONE; freeing null is harmless.
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

} // namespace

bool available()
{
    return connection() != nullptr;
}

void skipTaskbar(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // Qt keeps states already on an unmapped window when it adds its own, such as staying on top.
    static const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    static const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    // APPEND adds the skip-taskbar atom after any states already on the window: one 32-bit item.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), state, XCB_ATOM_ATOM, 32, 1, &skip);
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

bool paintFromServer(QWidget *window, const QImage &image)
{
    xcb_connection_t *c = connection();
    if (!c || image.isNull())
        return false;
    const auto id = xcb_window_t(window->winId());

    // Kept for the whole run and keyed by the image's cacheKey, so windows showing the same QImage
    // share one server pixmap.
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
            // The last band may be shorter: 100 rows give bands of 37, 37 and 26.
            const int rows = std::min(bandRows, image.height() - top);
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(image.width()), uint16_t(rows), 0,
                          int16_t(top), 0, 32, uint32_t(rows * image.bytesPerLine()), image.constScanLine(top));
        }
        xcb_free_gc(c, gc);
        pixmaps.insert(image.cacheKey(), pixmap);
    }
    // With the pixmap as its background, the server repaints exposed parts of the window itself.
    xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXMAP, &pixmap);
    // In X, a width and height of 0 reach to the window's edges, so the whole window is cleared to
    // the new background.
    xcb_clear_area(c, 0, id, 0, 0, 0, 0);
    xcb_flush(c);
    return true;
}

void applyShape(QWidget *window, const std::vector<QRect> &runs, bool bounding)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(runs.size());
    for (const QRect &r : runs)
        rects.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    const auto id = xcb_window_t(window->winId());
    // YX_BANDED promises the server that the runs are sorted by y, then x, in bands; runs given in
    // another order break that promise.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                         uint32_t(rects.size()), rects.data());
    // With the same runs as the bounding shape, the drawn outline is cut as well.
    if (bounding) {
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                             uint32_t(rects.size()), rects.data());
    } else {
        // A compositor blends the soft edges; the outline must be the full window again.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_PIXMAP_NONE);
    }
    xcb_flush(c);
}

bool isMapNotify(const QByteArray &eventType, void *message)
{
    // Masking with 0x7f clears the bit that marks events sent by another client, so sent notices
    // are recognised too.
    return eventType == "xcb_generic_event_t" &&
           (static_cast<xcb_generic_event_t *>(message)->response_type & 0x7f) == XCB_MAP_NOTIFY;
}

bool isUnmapNotify(const QByteArray &eventType, void *message)
{
    return eventType == "xcb_generic_event_t" &&
           (static_cast<xcb_generic_event_t *>(message)->response_type & 0x7f) == XCB_UNMAP_NOTIFY;
}

CompositorWatch &CompositorWatch::instance()
{
    // Made on the first call and never deleted, so the filter stays installed until the program
    // ends.
    static auto *watch = new CompositorWatch;
    return *watch;
}

CompositorWatch::CompositorWatch()
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    int screenNumber = 0;
    // ":0.1" gives screen 1; in "host.name:0" the last dot comes before the colon, so the screen
    // stays 0.
    if (const char *display = std::getenv("DISPLAY")) {
        if (const char *dot = std::strrchr(display, '.'); dot && std::strchr(display, ':') < dot)
            screenNumber = std::atoi(dot + 1);
    }
    m_selection = atom(c, ("_NET_WM_CM_S" + std::to_string(screenNumber)).c_str());

    auto owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr);
    // An owned selection means a compositor is running; a failed reply counts as none.
    m_running = owner && owner->owner != XCB_NONE;
    std::free(owner);

    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    // Without XFixes, m_xfixesEventBase stays 0, which the filter takes as not watching, and
    // running keeps its first reading.
    if (!xfixes || !xfixes->present)
        return;
    // XFixes requires its version query before other requests; the reply is freed unread.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    m_xfixesEventBase = xfixes->first_event;
    // Selection events are asked for on the first screen's root window.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_xfixes_select_selection_input(c, root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    qGuiApp->installNativeEventFilter(this);
}

bool CompositorWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || m_xfixesEventBase == 0)
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // XFixes events are numbered from the base the server gave the extension.
    if ((event->response_type & 0x7f) != m_xfixesEventBase + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    auto *notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(event);
    if (notify->selection != m_selection)
        return false;
    const bool running = notify->owner != XCB_NONE;
    // changed is emitted only when running flips, not when one compositor hands the selection to
    // another.
    if (running != m_running) {
        m_running = running;
        emit changed();
    }
    // Always false, so Qt and other filters still receive the event.
    return false;
}

} // namespace X11Desktop
