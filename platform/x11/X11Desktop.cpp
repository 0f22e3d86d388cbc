/*
 * Applies the taskbar hint and the shapes to toolkit widgets through their native window ids on
 * the toolkit's own connection. Each call returns at once when there is no X11 connection. The
 * shape calls flush, so the server gets them now rather than when the event loop next comes round.
 */
#include "X11Desktop.h"

#include "Atoms.h"
#include "Shapes.h"
#include "X11Connection.h"

#include <xcb/xcb.h>

namespace x11 {

void skipTaskbar(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // Qt keeps states already on an unmapped window when it adds its own, such as staying on top.
    const std::array<xcb_atom_t, AtomCount> &names = atoms(c);
    // Appending keeps any states already in the property instead of replacing them.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), names[State], XCB_ATOM_ATOM, 32, 1,
                        &names[SkipTaskbar]);
}

void applyShape(QWidget *window, const std::vector<QRect> &runs, bool bounding)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    setShape(c, xcb_window_t(window->winId()), runs, bounding);
    xcb_flush(c);
}

void applyInputShapeAfterMap(QWidget *window, const std::vector<QRect> &runs)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    setInputShapeAfterMap(c, xcb_window_t(window->winId()), runs);
    xcb_flush(c);
}

bool isMapNotify(const QByteArray &eventType, void *message)
{
    // The mask drops the bit for events sent by another client, so a synthetic map notice counts
    // too.
    return eventType == "xcb_generic_event_t" &&
           (static_cast<xcb_generic_event_t *>(message)->response_type & 0x7f) == XCB_MAP_NOTIFY;
}

} // namespace x11
