#include "WindowMover.h"

#include "DesktopGeometry.h"
#include "X11Mover.h"

#include <QWidget>

WindowMover::WindowMover(QWidget *window) : m_window(window), m_x11(x11::X11Mover::forWindow(window)) {}

WindowMover::~WindowMover() = default;

bimzel::Point WindowMover::position() const
{
    if (m_x11 && m_x11->tracking()) {
        const QPoint device = m_x11->position();
        return DesktopGeometry::layout().toLogical({device.x(), device.y()});
    }
    return DesktopGeometry::logicalPosition(m_window->pos());
}

void WindowMover::moveTo(bimzel::Point position)
{
    if (!m_x11) {
        m_window->move(DesktopGeometry::toolkitPosition(position));
        return;
    }
    // Through the screen the point is on: each screen has its own origin and scale.
    const bimzel::Point device = DesktopGeometry::layout().toDevice(position);
    m_x11->moveTo({device.x, device.y});
}
