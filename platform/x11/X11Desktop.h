#pragma once

#include <QRect>
#include <QWidget>
#include <vector>

// What the program needs for the toolkit's windows on an X11 desktop that the toolkit does not offer: per-pixel
// input and bounding shapes, the taskbar hint. Every call is a no-op on other platforms.
namespace x11 {

// Keeps off the taskbar a window that the toolkit is about to map.
void skipTaskbar(QWidget *window);

// Shapes the window to the given device-pixel rectangles: input always; the drawn outline too when requested.
void applyShape(QWidget *window, const std::vector<QRect> &runs, bool bounding);

// The input shape set again once the window is mapped (see setInputShapeAfterMap).
void applyInputShapeAfterMap(QWidget *window, const std::vector<QRect> &runs);

// True for the notice that the window has been mapped: by then the window manager has taken it on.
bool isMapNotify(const QByteArray &eventType, void *message);

} // namespace x11
