#include "Unit1.h"

#include "CommandLine.h"
#include "DesktopGeometry.h"
#include "InjectedFault.h"
#include "Metronome.h"
#include "PictureView.h"
#include "SelectionWatch.h"
#include "SharedPicture.h"
#include "ShowPacer.h"
#include "Tunables.h"
#include "WindowLimit.h"
#include "WindowMover.h"
#include "X11Desktop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

TForm1 *Form1 = nullptr;
bool FirstForm = true;

namespace {

int openWindows = 0;

std::vector<std::string> givenArguments;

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

TForm1 *TForm1::make(TForm1 **reference)
{
    auto *form = new TForm1;
    if (reference)
        *reference = form;
    try {
        form->FormCreate(form);
    } catch (...) {
        if (reference)
            *reference = nullptr;
        delete form;
        throw;
    }
    return form;
}

TForm1::TForm1()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Image1(new PictureView(this)),
      Timer1(new QTimer(this)), m_mover(std::make_unique<WindowMover>(this, [this] { pointerLost(); })),
      m_ownWindow(x11::PictureWindow::possible()),
      m_clicks(std::uint32_t(QGuiApplication::styleHints()->mouseDoubleClickInterval()),
               QGuiApplication::styleHints()->mouseDoubleClickDistance())
{
    ++openWindows;
    setAttribute(Qt::WA_TranslucentBackground);
    // Should anything show the toolkit's window after all, it stays off the screen.
    if (m_ownWindow)
        setAttribute(Qt::WA_DontShowOnScreen);
    setWindowTitle(QString::fromUtf8(bimzel::WindowTitle));
    setFixedSize(bimzel::WindowWidth, bimzel::WindowHeight);
    Image1->setGeometry(rect());
    Image1->setPaintsPicture(!m_ownWindow);
    connectImage1();

    Timer1->setInterval(bimzel::TickMilliseconds);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Metronome::setEnabled(Timer1, true);

    connect(&x11::SelectionWatch::compositor(), &x11::SelectionWatch::changed, this, &TForm1::redress);
}

void TForm1::connectImage1()
{
    connect(Image1, &PictureView::aboutToPaint, this, &TForm1::dressWindow);
    connect(Image1, &PictureView::mousePressed, this, [this](Qt::MouseButton button, QPoint at, std::uint32_t timeMs) {
        pressed(button, at, DesktopGeometry::layout().toolkitToDevice({at.x(), at.y()}), timeMs);
    });
    connect(Image1, &PictureView::mouseMoved, this, [this](QPoint at, Qt::MouseButtons held) {
        m_clicks.moved(DesktopGeometry::layout().toolkitToDevice({at.x(), at.y()}));
        followPointer(at, held);
    });
    connect(Image1, &PictureView::mouseReleased, this, &TForm1::releasePointer);
}

TForm1::~TForm1()
{
    --openWindows;
}

int TForm1::Left() const
{
    return m_mover->position().x;
}

int TForm1::Top() const
{
    return m_mover->position().y;
}

int TForm1::openCount()
{
    return openWindows;
}

void TForm1::setCommandLine(int argc, char **argv)
{
    givenArguments.assign(argv, argv + argc);
}

void TForm1::windowDestroyed(std::uint32_t id)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<TForm1 *>(widget); form && form->windowId() == id) {
            form->closed();
            return;
        }
    }
}

// Never makes the toolkit's window: one the toolkit has not made yet cannot have been destroyed.
std::uint32_t TForm1::windowId() const
{
    return m_picture ? m_picture->id() : std::uint32_t(internalWinId());
}

void TForm1::FormCreate(QObject *)
{
    m_logic.formCreate();
    bimzel::openCommandLineWindows(givenArguments, FirstForm, openCount,
                                   [](bimzel::Opening opening) { Form1->NewBimzel(Form1->Image1, opening); });
}

void TForm1::Timer1Timer()
{
    // Until the window manager has placed and mapped it, the window has no position of its own to move from.
    if (!m_mover->onScreen())
        return;
    // Its moves would take the window manager's time from the maps of a burst still coming up. A drag still
    // moves it.
    if (ShowPacer::holdsMoves())
        return;
    // Held while the window manager is far behind with its moves, so that the window goes on from where it
    // stands.
    if (!m_mover->readyToStep())
        return;
#ifdef BIMZEL_FAULT_SWITCH
    if (this == Form1)
        bimzel::injectedFault("tick");
#endif
    goTo(m_logic.tick(m_mover->position(), Width(), Height(), DesktopGeometry::desktopRect()), true);
}

void TForm1::NewBimzel(QObject *, bimzel::Opening opening)
{
    opening.ensureRoom(openCount());
    TForm1 *form = make();
    const bimzel::Spawn spawn =
        bimzel::spawnPlace(DesktopGeometry::desktopRect, Width(), Height(), bimzel::processRandomSource());
    form->m_logic.headFor(spawn);
    // Placed before it is mapped, so it is first seen where it belongs rather than where the window manager
    // would have put it.
    form->move(DesktopGeometry::toolkitPosition(spawn.position));
    form->keepOffTaskbar();
    form->setAttribute(Qt::WA_ShowWithoutActivating, !opening.activate());
    ShowPacer::show(form, form, opening.activate());
}

void TForm1::Image1MouseDown(QObject *, Qt::MouseButton Button, QPoint globalPos)
{
    // The window follows the pointer until this button is released; other windows keep their timers meanwhile.
    m_logic.mouseDown(coreButton(Button), DesktopGeometry::logicalPosition(globalPos), {Left(), Top()});
    applyTimer();
}

void TForm1::Image1MouseUp(QObject *, Qt::MouseButton)
{
    applyTimer();
}

void TForm1::image1DoubleClick(Qt::MouseButton button, QPoint globalPos)
{
    m_logic.doubleClick(coreButton(button), DesktopGeometry::logicalPosition(globalPos), {Left(), Top()});
    applyTimer();
}

void TForm1::followPointer(QPoint globalPos, Qt::MouseButtons held)
{
    const bimzel::FormLogic::Follow follow =
        m_logic.pointerMoved(DesktopGeometry::logicalPosition(globalPos), coreButtons(held));
    if (follow.moveTo)
        goTo(*follow.moveTo, false);
    endDrag(follow.end);
}

void TForm1::releasePointer(Qt::MouseButton button)
{
    endDrag(m_logic.released(coreButton(button)));
}

void TForm1::pointerLost()
{
    endDrag(m_logic.pointerLost());
}

void TForm1::endDrag(bimzel::FormLogic::DragEnd end)
{
    if (end.ended)
        Image1MouseUp(Image1, Qt::LeftButton);
    if (end.spawn)
        NewBimzel(Image1);
}

void TForm1::keepOffTaskbar()
{
    m_offTaskbar = true;
    // The toolkit keeps the states already on a window when it maps it; a window the program makes itself gets
    // them when it is made.
    if (!m_ownWindow)
        x11::skipTaskbar(this);
}

void TForm1::applyTimer()
{
    // A running timer is left alone: restarting it would delay the next step.
    Metronome::setEnabled(Timer1, m_logic.timerEnabled());
}

void TForm1::goTo(bimzel::Point position, bool step)
{
    // The step that brings the window onto a screen of another scale gives it that screen's size and picture.
    const double scale = DesktopGeometry::layout().scaleAt(position);
    if (m_picture && scale != m_shapedRatio) {
        const SharedPicture::Fitted &picture = SharedPicture::forClientArea(size(), scale);
        const bimzel::Point device = DesktopGeometry::layout().toDevice(position);
        m_picture->setPicture(picture.windowImage, picture.opaqueRuns, m_shapedBounding, {device.x, device.y});
        m_shapedRatio = scale;
    }
    m_mover->moveTo(position, step);
}

void TForm1::makeWindow()
{
    if (!m_ownWindow)
        winId();
    else if (!m_picture)
        makePictureWindow();
}

void TForm1::showWindow(bool activate)
{
    if (m_picture) {
        m_picture->map(!testAttribute(Qt::WA_ShowWithoutActivating), activate);
        // After the map: a large icon makes the window manager wait for the whole of it.
        if (testAttribute(Qt::WA_SetWindowIcon))
            m_picture->setIcon(windowIcon());
        return;
    }
    show();
    if (activate)
        activateWindow();
}

bool TForm1::mappedOrHidden() const
{
    if (m_picture)
        return m_mover->onScreen();
    return !isVisible() || (windowHandle() && windowHandle()->isExposed());
}

void TForm1::makePictureWindow()
{
    const bool placed = testAttribute(Qt::WA_Moved);
    const QScreen *screen = placed ? QGuiApplication::screenAt(pos()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Unplaced, it starts in the middle of the screen, as the toolkit's windows do, and the window manager places it.
    const QPoint toolkit = placed ? pos() : screen->geometry().center() - rect().center();
    const bimzel::Point device = DesktopGeometry::layout().toolkitToDevice({toolkit.x(), toolkit.y()});
    const qreal ratio = DesktopGeometry::layout().scaleAt(DesktopGeometry::layout().toLogical(device));
    const SharedPicture::Fitted &picture = SharedPicture::forClientArea(size(), ratio);
    const bool bounding = !x11::SelectionWatch::compositor().running();
    m_picture = std::make_unique<x11::PictureWindow>(
        x11::PictureWindow::Look{
            {device.x, device.y}, placed, picture.windowImage, picture.opaqueRuns, bounding, m_offTaskbar},
        pictureInput());
    m_shapedRatio = ratio;
    m_shapedBounding = bounding;
    m_mover->track(m_picture->id(), device);
}

x11::PictureWindow::Input TForm1::pictureInput()
{
    const auto toolkit = [](QPoint device) {
        const bimzel::Point at = DesktopGeometry::layout().deviceToToolkit({device.x(), device.y()});
        return QPoint(at.x, at.y);
    };
    return {[this](Qt::MouseButton button, QPoint at, std::uint32_t timeMs) { picturePressed(button, at, timeMs); },
            [this](Qt::MouseButton button) { releasePointer(button); },
            [this, toolkit](QPoint at, Qt::MouseButtons held) {
                m_clicks.moved({at.x(), at.y()});
                followPointer(toolkit(at), held);
            },
            [this] { close(); }};
}

void TForm1::picturePressed(Qt::MouseButton button, QPoint devicePosition, std::uint32_t timeMs)
{
    const bimzel::Point device{devicePosition.x(), devicePosition.y()};
    const bimzel::Point toolkit = DesktopGeometry::layout().deviceToToolkit(device);
    pressed(button, {toolkit.x, toolkit.y}, device, timeMs);
}

// Which press completes a double-click is the program's to tell, by one rule on every platform, with the
// desktop's interval and distance.
void TForm1::pressed(Qt::MouseButton button, QPoint toolkit, bimzel::Point device, std::uint32_t timeMs)
{
    if (m_clicks.isSecondPress(coreButton(button), device, timeMs))
        image1DoubleClick(button, toolkit);
    else
        Image1MouseDown(Image1, button, toolkit);
}

void TForm1::dressWindow()
{
    const qreal ratio = devicePixelRatioF();
    const bool bounding = !x11::SelectionWatch::compositor().running();
    if (ratio == m_shapedRatio && bounding == m_shapedBounding)
        return;
    x11::applyShape(this, SharedPicture::forClientArea(size(), ratio).opaqueRuns, bounding);
    m_shapedRatio = ratio;
    m_shapedBounding = bounding;
}

void TForm1::redress()
{
    if (m_picture) {
        // Only the compositor can have changed: the screen's ratio is taken with the window's next step.
        const bool bounding = !x11::SelectionWatch::compositor().running();
        if (bounding != m_shapedBounding)
            m_picture->setShape(SharedPicture::forClientArea(size(), m_shapedRatio).opaqueRuns, bounding);
        m_shapedBounding = bounding;
        return;
    }
    if (m_shapedRatio == 0)
        return;
    m_shapedRatio = 0;
    dressWindow();
}

bool TForm1::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    if (x11::isMapNotify(eventType, message) && m_shapedRatio != 0)
        x11::applyInputShapeAfterMap(this, SharedPicture::forClientArea(size(), m_shapedRatio).opaqueRuns);
    return QWidget::nativeEvent(eventType, message, result);
}

QPaintEngine *TForm1::paintEngine() const
{
    return m_ownWindow ? nullptr : QWidget::paintEngine();
}

void TForm1::showEvent(QShowEvent *event)
{
    // Before the window is mapped, so that it is first seen with its picture and its shape.
    dressWindow();
    if (windowHandle())
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::redress, Qt::UniqueConnection);
    QWidget::showEvent(event);
}

void TForm1::hideEvent(QHideEvent *event)
{
    pointerLost();
    QWidget::hideEvent(event);
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowIconChange && m_picture)
        m_picture->setIcon(windowIcon());
    QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    event->accept();
    closed();
}

void TForm1::closed()
{
    if (this == Form1) {
        QCoreApplication::quit();
        return;
    }
    // Deferred: a close can arrive in the middle of a drag or while a message box is open.
    deleteLater();
}
