/*
 * Adapts a widget painted by the toolkit to the Surface interface. Pointer events from the
 * PictureView are turned from toolkit units into device positions, then into logical ones, and
 * passed to the Input callbacks. On X11 the window is shaped from the shared picture's opaque
 * runs. dress shapes it on Show (before it is mapped) and before each paint, and does nothing when
 * the pixel ratio and the outline choice are unchanged. redress clears the remembered ratio so the
 * next dress sends the shape again.
 */
#include "ToolkitSurface.h"

#include "DesktopGeometry.h"
#include "PictureView.h"
#include "SharedPicture.h"
#include "X11Desktop.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Right and middle keep their meaning; any other button, extra ones included, counts as Left.
bimzel::MouseButton coreButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return bimzel::MouseButton::Right;
    case Qt::MiddleButton:
        return bimzel::MouseButton::Middle;
    default:
        return bimzel::MouseButton::Left;
    }
}

// Only the three core buttons are gathered, so other held buttons are dropped; left and middle
// held gives buttonBit(Left) | buttonBit(Middle).
bimzel::MouseButtons coreButtons(Qt::MouseButtons held)
{
    bimzel::MouseButtons buttons = 0;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (held & button)
            buttons |= bimzel::buttonBit(coreButton(button));
    }
    return buttons;
}

} // namespace

ToolkitSurface::ToolkitSurface(QWidget *form, PictureView *view, Input input) : m_form(form)
{
    // Ties dress to every paint, so a ratio change since the last paint reshapes the window before
    // it is drawn.
    connect(view, &PictureView::aboutToPaint, this, &ToolkitSurface::dress);
    connectView(view, std::move(input));
    // The filter catches Show, so the shape is set before the window is mapped.
    m_form->installEventFilter(this);
}

// The toolkit gives its own units: each becomes a device position once, and that a logical one.
void ToolkitSurface::connectView(PictureView *view, Input input)
{
    const auto device = [](QPoint toolkit) {
        return DesktopGeometry::layout().toolkitToDevice({toolkit.x(), toolkit.y()});
    };
    const auto logical = [](bimzel::Point device) { return DesktopGeometry::layout().toLogical(device); };
    connect(view, &PictureView::mousePressed, this,
            [pressed = input.pressed, device, logical](Qt::MouseButton button, QPoint at, std::uint32_t timeMs) {
                // The device position goes along too: the double-click rule measures distance in
                // device units, while the handlers work in logical ones.
                const bimzel::Point devicePosition = device(at);
                pressed(coreButton(button), logical(devicePosition), devicePosition, timeMs);
            });
    connect(view, &PictureView::mouseMoved, this,
            [moved = input.moved, device, logical](QPoint at, Qt::MouseButtons held) {
                const bimzel::Point devicePosition = device(at);
                moved(logical(devicePosition), devicePosition, coreButtons(held));
            });
    connect(view, &PictureView::mouseReleased, this,
            [released = input.released](Qt::MouseButton button) { released(coreButton(button)); });
}

// Never makes the toolkit's window: one the toolkit has not made yet cannot have been destroyed.
std::uint32_t ToolkitSurface::id() const
{
    // Qt's internalWinId gives 0 while no native window exists, so no live window can match that
    // id.
    return std::uint32_t(m_form->internalWinId());
}

void ToolkitSurface::keepOffTaskbar()
{
    // The toolkit keeps the states already on a window when it maps it.
    x11::skipTaskbar(m_form);
}

void ToolkitSurface::nativeEvent(const QByteArray &eventType, void *message)
{
    // A zero ratio means the window has never been shaped. Otherwise the input shape is sent again
    // after the map, at the ratio last used.
    if (x11::isMapNotify(eventType, message) && m_shapedRatio != 0)
        x11::applyInputShapeAfterMap(m_form, SharedPicture::forClientArea(m_form->size(), m_shapedRatio).opaqueRuns);
}

void ToolkitSurface::makeWindow()
{
    // Asking Qt for winId creates the native window if it does not exist yet.
    m_form->winId();
}

void ToolkitSurface::showWindow(bool activate)
{
    m_form->show();
    if (activate)
        m_form->activateWindow();
}

bool ToolkitSurface::mappedOrHidden() const
{
    // False only for a window that is visible but not yet exposed, that is, one shown but not yet
    // mapped.
    return !m_form->isVisible() || (m_form->windowHandle() && m_form->windowHandle()->isExposed());
}

bool ToolkitSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::Show) {
        // Before the window is mapped, so that it is first seen with its picture and its shape.
        dress();
        // The handle exists only once the native window does; UniqueConnection keeps repeated
        // shows from connecting twice.
        if (m_form->windowHandle())
            connect(m_form->windowHandle(), &QWindow::screenChanged, this, &ToolkitSurface::redress,
                    Qt::UniqueConnection);
    }
    // Returning false lets the Show event reach the widget as usual.
    return false;
}

void ToolkitSurface::dress()
{
    const double ratio = m_form->devicePixelRatioF();
    const bool bounding = cutOutline();
    // Same ratio and same outline choice: the server already has this shape.
    if (ratio == m_shapedRatio && bounding == m_shapedBounding)
        return;
    x11::applyShape(m_form, SharedPicture::forClientArea(m_form->size(), ratio).opaqueRuns, bounding);
    m_shapedRatio = ratio;
    m_shapedBounding = bounding;
}

void ToolkitSurface::redress()
{
    if (m_shapedRatio == 0)
        return;
    // Zeroing the remembered ratio makes dress send the shape even when ratio and outline compare
    // equal to the last ones.
    m_shapedRatio = 0;
    dress();
}
