#include "PictureSurface.h"

#include "DesktopGeometry.h"
#include "PictureView.h"
#include "SharedPicture.h"
#include "WindowMover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

PictureSurface::PictureSurface(QWidget *form, PictureView *view, WindowMover &mover, Input input)
    : m_form(form), m_mover(mover), m_input(std::move(input))
{
    // Should anything show the toolkit's window after all, it stays off the screen.
    m_form->setAttribute(Qt::WA_DontShowOnScreen);
    view->setPaintsPicture(false);
}

PictureSurface::~PictureSurface() = default;

std::uint32_t PictureSurface::id() const
{
    return m_window ? m_window->id() : 0;
}

void PictureSurface::goingTo(bimzel::Point position)
{
    const double scale = DesktopGeometry::layout().scaleAt(position);
    if (!m_window || scale == m_scale)
        return;
    const SharedPicture::Fitted &picture = SharedPicture::forClientArea(m_form->size(), scale);
    const bimzel::Point device = DesktopGeometry::layout().toDevice(position);
    m_window->setPicture(picture.windowImage, picture.opaqueRuns, m_bounding, {device.x, device.y});
    m_scale = scale;
}

void PictureSurface::setIcon(const QIcon &icon)
{
    if (m_window)
        m_window->setIcon(icon);
}

void PictureSurface::makeWindow()
{
    if (m_window)
        return;
    const bool placed = m_form->testAttribute(Qt::WA_Moved);
    const QScreen *screen = placed ? QGuiApplication::screenAt(m_form->pos()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Unplaced, it starts in the middle of the screen, as the toolkit's windows do, and the window manager places it.
    const QPoint toolkit = placed ? m_form->pos() : screen->geometry().center() - m_form->rect().center();
    const bimzel::DesktopLayout &layout = DesktopGeometry::layout();
    const bimzel::Point device = layout.toolkitToDevice({toolkit.x(), toolkit.y()});
    const double scale = layout.scaleAt(layout.toLogical(device));
    const SharedPicture::Fitted &picture = SharedPicture::forClientArea(m_form->size(), scale);
    const bool bounding = cutOutline();
    m_window = std::make_unique<x11::PictureWindow>(
        x11::PictureWindow::Look{
            {device.x, device.y}, placed, picture.windowImage, picture.opaqueRuns, bounding, m_offTaskbar},
        windowInput());
    m_scale = scale;
    m_bounding = bounding;
    m_mover.track(m_window->id(), device);
}

// The server gives device pixels: each becomes a logical position once, for the handlers.
x11::PictureWindow::Input PictureSurface::windowInput()
{
    const auto logical = [](bimzel::Point device) { return DesktopGeometry::layout().toLogical(device); };
    return {[this, logical](bimzel::MouseButton button, bimzel::Point at, std::uint32_t timeMs) {
                m_input.pressed(button, logical(at), at, timeMs);
            },
            [this](bimzel::MouseButton button) { m_input.released(button); },
            [this, logical](bimzel::Point at, bimzel::MouseButtons held) { m_input.moved(logical(at), at, held); },
            [this] { m_input.closeRequested(); }};
}

void PictureSurface::showWindow(bool activate)
{
    m_window->map(!m_form->testAttribute(Qt::WA_ShowWithoutActivating), activate);
    // After the map: a large icon makes the window manager wait for the whole of it.
    if (m_form->testAttribute(Qt::WA_SetWindowIcon))
        m_window->setIcon(m_form->windowIcon());
}

bool PictureSurface::mappedOrHidden() const
{
    return m_mover.onScreen();
}

// Only the compositor can have changed: the screen's scale is taken with the window's next step.
void PictureSurface::compositorChanged()
{
    if (!m_window)
        return;
    const bool bounding = cutOutline();
    if (bounding != m_bounding)
        m_window->setShape(SharedPicture::forClientArea(m_form->size(), m_scale).opaqueRuns, bounding);
    m_bounding = bounding;
}
