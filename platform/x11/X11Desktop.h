#pragma once

#include <QRect>
#include <QWidget>
#include <vector>

// What the program needs from an X11 desktop that the toolkit does not offer: per-pixel input and bounding
// shapes, the taskbar hint, a picture drawn by the server. Every call is a no-op on other platforms.
namespace x11 {

// Keeps off the taskbar a window that the toolkit is about to map.
void skipTaskbar(QWidget *window);

// Maps a window that the toolkit made but was told not to map, with the states it would have set: above the
// others and, unless it is to take the focus, without it; and off the taskbar if asked. The toolkit waits on the server
// twice for each window it maps, and while the window manager is taking windows on, each wait lasts as long as it holds
// the server for one of them; this way windows shown together reach it together.
void map(QWidget *window, bool takeFocus, bool offTaskbar);
void unmap(QWidget *window);

// True when windows can be drawn by the X server from a shared picture: an X11 display with 32-bit visuals,
// which translucent windows get.
bool canPaintFromServer();

// Lets the X server draw the window from one copy of the image that it keeps for every window of this size, so
// neither the program nor the server holds a picture per window and no repaint involves the program. Only for
// windows that canPaintFromServer() allows.
void paintFromServer(QWidget *window, const QImage &image);

// Shapes the window to the given device-pixel rectangles: input always; the drawn outline too when requested.
void applyShape(QWidget *window, const std::vector<QRect> &runs, bool bounding);

// The input shape alone, set again to the same runs. Some window managers (openbox) read only the outline when
// they take a window on and copy its input shape to their frame only once told that it changed; the outline and
// the picture set before mapping they keep.
void applyInputShapeAgain(QWidget *window, const std::vector<QRect> &runs);

// True for the notice that the window has been mapped: by then the window manager has taken it on.
bool isMapNotify(const QByteArray &eventType, void *message);

} // namespace x11
