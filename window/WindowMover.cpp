/*
 * Keeps a window's position in logical units and moves it through an x11::X11Mover while one is
 * tracking, otherwise through the toolkit. Device and logical units are converted with the desktop
 * layout. track swaps in a mover for a window the program made itself, and passes on the same
 * unmapped callback.
 */
#include "WindowMover.h"

#include "DesktopGeometry.h"
#include "X11Mover.h"

#include <QWidget>
#include <QWindow>

// Members start in declaration order, so m_unmapped copies the callback before the parameter is
// moved into forWindow.
WindowMover::WindowMover(QWidget *window, std::function<void()> unmapped)
    : m_window(window), m_unmapped(unmapped), m_x11(x11::X11Mover::forWindow(window, std::move(unmapped)))
{
}

void WindowMover::track(std::uint32_t id, bimzel::Point devicePosition)
{
    // Uses the kept copy of the callback, since the constructor's argument has been moved away.
    m_x11 = std::make_unique<x11::X11Mover>(id, QPoint(devicePosition.x, devicePosition.y), m_unmapped);
}

WindowMover::~WindowMover() = default;

bimzel::Point WindowMover::position() const
{
    if (m_x11 && m_x11->tracking()) {
        const QPoint device = m_x11->position();
        return DesktopGeometry::layout().toLogical({device.x(), device.y()});
    }
    return DesktopGeometry::logicalPosition(m_window->pos());
}

bool WindowMover::onScreen() const
{
    if (m_x11 && m_x11->tracking())
        return m_x11->isMapped();
    return m_window->windowHandle() && m_window->windowHandle()->isExposed();
}

bool WindowMover::readyToStep()
{
    // Nothing holds a step back when there is no X11 mover, it is not tracking, or it allows one.
    if (!m_x11 || !m_x11->tracking() || m_x11->mayStep())
        return true;
    m_x11->retryLost();
    return false;
}

void WindowMover::moveTo(bimzel::Point position, bool step)
{
    // Without an X11 mover the toolkit moves the window, in its own units.
    if (!m_x11) {
        m_window->move(DesktopGeometry::toolkitPosition(position));
        return;
    }
    // Through the screen the point is on: each screen has its own origin and scale.
    const bimzel::Point device = DesktopGeometry::layout().toDevice(position);
    m_x11->moveTo({device.x, device.y}, step);
}
