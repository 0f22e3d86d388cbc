#pragma once

#include <QRect>
#include <vector>
#include <xcb/xcb.h>

// A window's shapes from the picture's opaque runs (device pixels), for the toolkit's windows and the program's own.
namespace x11 {

// Input always; the drawn outline too when asked, else the full window again (a compositor blends soft edges).
void setShape(xcb_connection_t *c, xcb_window_t id, const std::vector<QRect> &runs, bool bounding);
void setInputShape(xcb_connection_t *c, xcb_window_t id, const std::vector<QRect> &runs);
// The input shape set again once the window manager has mapped the window. Some managers (openbox) read only the
// outline when they take a window on, and copy its input shape to their frame only once told that it changed; the
// outline and the picture set before mapping they keep.
void setInputShapeAfterMap(xcb_connection_t *c, xcb_window_t id, const std::vector<QRect> &runs);

} // namespace x11
