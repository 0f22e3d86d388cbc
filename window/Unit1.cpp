#include "Unit1.h"

#include "CommandLine.h"
#include "DesktopGeometry.h"
#include "InjectedFault.h"
#include "Metronome.h"
#include "PictureSurface.h"
#include "PictureView.h"
#include "ShowPacer.h"
#include "ToolkitSurface.h"
#include "Tunables.h"
#include "WindowLimit.h"
#include "WindowMover.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

TForm1 *Form1 = nullptr;
bool FirstForm = true;

namespace {

int openWindows = 0;

std::vector<std::string> givenArguments;

// The program's own X window where the display can show translucent ones, the toolkit's elsewhere.
std::unique_ptr<Surface> makeSurface(QWidget *form, PictureView *view, WindowMover &mover, Surface::Input input)
{
    if (x11::PictureWindow::possible())
        return std::make_unique<PictureSurface>(form, view, mover, std::move(input));
    return std::make_unique<ToolkitSurface>(form, view, std::move(input));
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
      m_clicks(std::uint32_t(QGuiApplication::styleHints()->mouseDoubleClickInterval()),
               QGuiApplication::styleHints()->mouseDoubleClickDistance())
{
    ++openWindows;
    // First: the handlers of the toolkit's events below speak to it.
    m_surface = makeSurface(this, Image1, *m_mover, surfaceInput());
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QString::fromUtf8(bimzel::WindowTitle));
    setFixedSize(bimzel::WindowWidth, bimzel::WindowHeight);
    Image1->setGeometry(rect());

    Timer1->setInterval(bimzel::TickMilliseconds);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Metronome::setEnabled(Timer1, true);
}

Surface::Input TForm1::surfaceInput()
{
    return {[this](bimzel::MouseButton button, bimzel::Point pointer, bimzel::Point device, std::uint32_t timeMs) {
                pressed(button, pointer, device, timeMs);
            },
            [this](bimzel::Point pointer, bimzel::Point device, bimzel::MouseButtons held) {
                followPointer(pointer, device, held);
            },
            [this](bimzel::MouseButton button) { releasePointer(button); }, [this] { close(); }};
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
        if (auto *form = qobject_cast<TForm1 *>(widget); form && form->m_surface->id() == id) {
            form->closed();
            return;
        }
    }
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
    form->m_surface->keepOffTaskbar();
    form->setAttribute(Qt::WA_ShowWithoutActivating, !opening.activate());
    form->showInTurn(opening.activate());
}

void TForm1::showInTurn(bool activate)
{
    ShowPacer::show(m_surface.get(), m_surface.get(), activate);
}

void TForm1::pressed(bimzel::MouseButton button, bimzel::Point pointer, bimzel::Point device, std::uint32_t timeMs)
{
    if (m_clicks.isSecondPress(button, device, timeMs))
        image1DoubleClick(button, pointer);
    else
        Image1MouseDown(Image1, button, pointer);
}

void TForm1::Image1MouseDown(QObject *, bimzel::MouseButton Button, bimzel::Point pointer)
{
    // The window follows the pointer until this button is released; other windows keep their timers meanwhile.
    m_logic.mouseDown(Button, pointer, {Left(), Top()});
    applyTimer();
}

void TForm1::Image1MouseUp(QObject *)
{
    applyTimer();
}

void TForm1::image1DoubleClick(bimzel::MouseButton button, bimzel::Point pointer)
{
    m_logic.doubleClick(button, pointer, {Left(), Top()});
    applyTimer();
}

void TForm1::followPointer(bimzel::Point pointer, bimzel::Point device, bimzel::MouseButtons held)
{
    m_clicks.moved(device);
    const bimzel::FormLogic::Follow follow = m_logic.pointerMoved(pointer, held);
    if (follow.moveTo)
        goTo(*follow.moveTo, false);
    endDrag(follow.end);
}

void TForm1::releasePointer(bimzel::MouseButton button)
{
    endDrag(m_logic.released(button));
}

void TForm1::pointerLost()
{
    endDrag(m_logic.pointerLost());
}

void TForm1::endDrag(bimzel::FormLogic::DragEnd end)
{
    if (end.ended)
        Image1MouseUp(Image1);
    if (end.spawn)
        NewBimzel(Image1);
}

void TForm1::applyTimer()
{
    // A running timer is left alone: restarting it would delay the next step.
    Metronome::setEnabled(Timer1, m_logic.timerEnabled());
}

void TForm1::goTo(bimzel::Point position, bool step)
{
    m_surface->goingTo(position);
    m_mover->moveTo(position, step);
}

bool TForm1::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    m_surface->nativeEvent(eventType, message);
    return QWidget::nativeEvent(eventType, message, result);
}

QPaintEngine *TForm1::paintEngine() const
{
    return m_surface->paintedByToolkit() ? QWidget::paintEngine() : nullptr;
}

void TForm1::hideEvent(QHideEvent *event)
{
    pointerLost();
    QWidget::hideEvent(event);
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowIconChange)
        m_surface->setIcon(windowIcon());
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
