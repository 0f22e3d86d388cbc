#pragma once

#include "DoubleClick.h"
#include "FormLogic.h"
#include "PictureWindow.h"
#include "ShowPacer.h"
#include "WindowLimit.h"

#include <QPoint>
#include <QWidget>
#include <memory>

class PictureView;
class QTimer;
class WindowMover;

// The one window class: a frameless, stay-on-top picture that glides across the desktop on its own timer. What
// its handlers decide is the core's (FormLogic); this carries it out on the toolkit's window.
class TForm1 : public QWidget, public ShowPacer::Window {
    Q_OBJECT
public:
    // Makes a window and runs its creation handler; `reference` is set before that handler runs and cleared again
    // if it fails, in which case the half-made window is destroyed and the error passed on.
    static TForm1 *make(TForm1 **reference = nullptr);
    ~TForm1() override;

    static int openCount();
    // The arguments the windows read, as given: the toolkit's own list has every byte that is not UTF-8 replaced.
    static void setCommandLine(int argc, char **argv);
    // Another client destroyed this X window: if it is one of the windows', that window is gone as if closed.
    static void windowDestroyed(std::uint32_t id);

    // Where the window stands, in logical units, as the program keeps it: the display server may be a move or
    // two behind.
    int Left() const;
    int Top() const;
    int Width() const { return width(); }
    int Height() const { return height(); }

    PictureView *Image1;
    QTimer *Timer1;

    void FormCreate(QObject *Sender);
    void Timer1Timer();
    void NewBimzel(QObject *Sender, bimzel::Opening opening = {});
    void Image1MouseDown(QObject *Sender, Qt::MouseButton Button, QPoint globalPos);
    void Image1MouseUp(QObject *Sender, Qt::MouseButton Button);

    QPaintEngine *paintEngine() const override;

    // Showing, in two steps so that windows shown together are all made before any is mapped.
    void makeWindow() override;
    void showWindow(bool activate) override;
    bool mappedOrHidden() const override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    TForm1();
    void connectImage1();
    // The rest of a press: the second press of a double-click, the pointer following a drag, and its end.
    void image1DoubleClick(Qt::MouseButton button, QPoint globalPos);
    void followPointer(QPoint globalPos, Qt::MouseButtons held);
    void releasePointer(Qt::MouseButton button);
    void pointerLost();
    void endDrag(bimzel::FormLogic::DragEnd end);
    void keepOffTaskbar();
    void applyTimer();
    void goTo(bimzel::Point position, bool step);
    void makePictureWindow();
    std::uint32_t windowId() const;
    // Closing the first window ends the program; any other goes on its own.
    void closed();
    x11::PictureWindow::Input pictureInput();
    void picturePressed(Qt::MouseButton button, QPoint devicePosition, std::uint32_t timeMs);
    void pressed(Qt::MouseButton button, QPoint toolkit, bimzel::Point device, std::uint32_t timeMs);

    // Gives the toolkit's window its click-through shape for the ratio it is shown at; cheap when nothing
    // changed, so it is called before every paint.
    void dressWindow();
    void redress();

    // The window the program made on the X server itself; null where the toolkit's window is shown instead.
    std::unique_ptr<x11::PictureWindow> m_picture;
    std::unique_ptr<WindowMover> m_mover;
    // The direction pair dirX, dirY and what the handlers decide.
    bimzel::FormLogic m_logic;

    // True when the program makes the window itself and the X server draws the picture: the toolkit's window then
    // only keeps the place the window is to be shown at, and is never made.
    const bool m_ownWindow;
    bimzel::DoubleClick m_clicks;
    qreal m_shapedRatio = 0;
    bool m_shapedBounding = false;
    bool m_offTaskbar = false;
};

// The first window, set from the moment it exists; closing it ends the program.
extern TForm1 *Form1;
// True until the first window that finds any command-line argument has read them.
extern bool FirstForm;
