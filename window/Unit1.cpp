#include "Unit1.h"

#include "DesktopGeometry.h"
#include "PictureView.h"
#include "Placement.h"
#include "SharedPicture.h"
#include "ShowPacer.h"
#include "TickPhase.h"
#include "WindowLimit.h"
#include "WindowMover.h"
#include "X11Desktop.h"
#include "app/CommandLine.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>
#ifdef BIMZEL_FAULT_SWITCH
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#endif

TForm1 *Form1 = nullptr;
bool FirstForm = true;

namespace {

int openWindows = 0;
// True while the first window's creation handler opens the windows asked for on the command line.
bool openingCommandLineWindows = false;

std::vector<std::string> CommandLineArguments()
{
    std::vector<std::string> arguments;
    for (const QString &argument : QCoreApplication::arguments())
        arguments.push_back(argument.toLocal8Bit().toStdString());
    return arguments;
}

#ifdef BIMZEL_FAULT_SWITCH
// Test builds only: lets a test make one handler fail while the event loop runs (BIMZEL_FAULT=tick fails the
// first window's 50th tick).
void InjectedFault(const char *where)
{
    static int calls = 0;
    const char *wanted = std::getenv("BIMZEL_FAULT");
    if (wanted && std::strcmp(wanted, where) == 0 && ++calls == 50)
        throw std::runtime_error(std::string("Injected fault in a ") + where);
}
#endif

} // namespace

TForm1 *TForm1::Make(TForm1 **reference)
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
      Timer1(new QTimer(this)), m_mover(WindowMover::For(this)), m_paintedByServer(X11Desktop::canPaintFromServer())
{
    ++openWindows;
    setAttribute(Qt::WA_TranslucentBackground);
    // The X server draws the picture; the toolkit then keeps no image of the window and paints nothing.
    if (m_paintedByServer)
        setAttribute(Qt::WA_PaintOnScreen);
    setWindowTitle(QStringLiteral("Bimzel Simulator"));
    setFixedSize(150, 137);
    Image1->setGeometry(rect());

    Timer1->setInterval(WindowMover::TickMilliseconds);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    TickPhase::SetEnabled(Timer1, true);

    connect(&X11Desktop::CompositorWatch::instance(), &X11Desktop::CompositorWatch::changed, this, &TForm1::Redress);
}

TForm1::~TForm1()
{
    --openWindows;
}

int TForm1::Left() const
{
    return m_mover->position().x();
}

int TForm1::Top() const
{
    return m_mover->position().y();
}

int TForm1::OpenCount()
{
    return openWindows;
}

void TForm1::FormCreate(QObject *)
{
    dirX = 1;
    dirY = 1;
    bimzel::ScanCommandLine(CommandLineArguments(), FirstForm, [](int extraWindows) {
        bimzel::EnsureRoomForWindows(OpenCount(), extraWindows);
        const QScopedValueRollback opening(openingCommandLineWindows, true);
        for (int i = 0; i < extraWindows; ++i)
            Form1->NewBimzel(Form1->Image1);
    });
}

void TForm1::Timer1Timer()
{
    // Until the window manager has placed and mapped it, the window has no position of its own to move from.
    if (!windowHandle() || !windowHandle()->isExposed())
        return;
#ifdef BIMZEL_FAULT_SWITCH
    if (this == Form1)
        InjectedFault("tick");
#endif
    const bimzel::Motion next =
        bimzel::NextMotion({Left(), Top(), dirX, dirY}, Width(), Height(), DesktopGeometry::DesktopRect());
    dirX = next.dirX;
    dirY = next.dirY;
    MoveTo(next.Left, next.Top);
}

void TForm1::NewBimzel(QObject *)
{
    bimzel::EnsureRoomForWindows(OpenCount(), 1);
    TForm1 *form = Make();
    bimzel::RandomSource &random = bimzel::ProcessRandomSource();
    form->dirX = bimzel::RandomDirection(random);
    form->dirY = bimzel::RandomDirection(random);
    const bimzel::DesktopRect across = DesktopGeometry::DesktopRect();
    const int left = bimzel::RandomPosition(across.Left, across.Right, Width(), random);
    const bimzel::DesktopRect down = DesktopGeometry::DesktopRect();
    const int top = bimzel::RandomPosition(down.Top, down.Bottom, Height(), random);
    // Placed before it is mapped, so it is first seen where it belongs rather than where the window manager
    // would have put it.
    form->move(DesktopGeometry::ToolkitPosition({left, top}));
    X11Desktop::skipTaskbar(form);
    // At start the first window is shown last and takes the focus. The windows asked for on the command line
    // would each take it only to hand it on at once, and the window manager works through every hand-over, for
    // minutes at thousands of windows, before it passes on the user's next click.
    form->setAttribute(Qt::WA_ShowWithoutActivating, openingCommandLineWindows);
    ShowPacer::Show(form, !openingCommandLineWindows);
}

void TForm1::Image1MouseDown(QObject *, Qt::MouseButton Button, QPoint globalPos)
{
    TickPhase::SetEnabled(Timer1, false);
    if (Button == Qt::RightButton) {
        dirX = -dirX;
        dirY = -dirY;
    }
    // The window follows the pointer until this button is released; other windows keep their timers meanwhile.
    if (!m_drag.active)
        m_drag = {true, Button, Logical(globalPos) - QPoint(Left(), Top()), false};
}

void TForm1::Image1MouseUp(QObject *, Qt::MouseButton)
{
    // A running timer is left alone: restarting it would delay the next step.
    TickPhase::SetEnabled(Timer1, true);
}

void TForm1::Image1DoubleClick(QObject *Sender, Qt::MouseButton Button, QPoint globalPos)
{
    // The second press of a double-click counts twice, once as such and once as a plain press, so a right
    // double-click reverses three times in all.
    Image1MouseDown(Sender, Button, globalPos);
    Image1MouseDown(Sender, Button, globalPos);
    if (Button == Qt::LeftButton)
        m_drag.spawnOnRelease = true;
}

void TForm1::FollowPointer(QPoint globalPos, Qt::MouseButtons buttons)
{
    if (!m_drag.active)
        return;
    // The release went elsewhere, as when the window was away while the button came up.
    if (!(buttons & m_drag.button)) {
        PointerLost();
        return;
    }
    const QPoint to = Logical(globalPos) - m_drag.grabOffset;
    MoveTo(to.x(), to.y());
}

void TForm1::PointerLost()
{
    if (!m_drag.active)
        return;
    // Ends as a release would, but a double-click that never came to its release opens nothing.
    m_drag = {};
    Image1MouseUp(Image1, Qt::LeftButton);
}

QPoint TForm1::Logical(QPoint toolkit)
{
    const bimzel::Point p = DesktopGeometry::LogicalPosition(toolkit);
    return {p.x, p.y};
}

void TForm1::ReleasePointer(QObject *Sender, Qt::MouseButton Button)
{
    if (!m_drag.active || Button != m_drag.button)
        return;
    const bool spawn = m_drag.spawnOnRelease;
    m_drag = {};
    Image1MouseUp(Sender, Qt::LeftButton);
    if (spawn)
        NewBimzel(Sender);
}

void TForm1::MoveTo(int left, int top)
{
    m_mover->moveTo({left, top});
}

void TForm1::DressWindow()
{
    const qreal ratio = devicePixelRatioF();
    ShowPicture(ratio);
    const bool bounding = !X11Desktop::CompositorWatch::instance().running();
    if (ratio == m_shapedRatio && bounding == m_shapedBounding)
        return;
    X11Desktop::applyShape(this, SharedPicture::forClientArea(size(), ratio).opaqueRuns, bounding);
    m_shapedRatio = ratio;
    m_shapedBounding = bounding;
}

void TForm1::ShowPicture(qreal devicePixelRatio)
{
    if (!m_paintedByServer || devicePixelRatio == m_pictureRatio)
        return;
    X11Desktop::paintFromServer(this, SharedPicture::forClientArea(size(), devicePixelRatio).windowImage);
    m_pictureRatio = devicePixelRatio;
}

void TForm1::Redress()
{
    if (m_shapedRatio == 0)
        return;
    m_shapedRatio = 0;
    m_pictureRatio = 0;
    DressWindow();
}

bool TForm1::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // A window manager takes the input shape over to the frame it puts the window in only when told of a change,
    // so the shape set before mapping is set again once it has taken the window on.
    if (X11Desktop::isMapNotify(eventType, message))
        Redress();
    // An unmapped window loses the pointer grab, and the release goes to whatever is under the pointer then.
    if (X11Desktop::isUnmapNotify(eventType, message))
        PointerLost();
    return QWidget::nativeEvent(eventType, message, result);
}

QPaintEngine *TForm1::paintEngine() const
{
    return m_paintedByServer ? nullptr : QWidget::paintEngine();
}

void TForm1::showEvent(QShowEvent *event)
{
    // Before the window is mapped, so that it is first seen with its picture and its shape.
    DressWindow();
    if (windowHandle())
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::Redress, Qt::UniqueConnection);
    QWidget::showEvent(event);
}

void TForm1::hideEvent(QHideEvent *event)
{
    PointerLost();
    QWidget::hideEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (this == Form1) {
        QCoreApplication::quit();
        return;
    }
    // Deferred: a close can arrive in the middle of a drag or while a message box is open.
    deleteLater();
}
