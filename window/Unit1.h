#pragma once

#include "DoubleClick.h"
#include "FormLogic.h"
#include "Surface.h"
#include "WindowLimit.h"

#include <QWidget>
#include <memory>

class PictureView;
class QTimer;
class WindowMover;

// The one window class: a frameless, stay-on-top picture that glides across the desktop on its own timer. What
// its handlers decide is the core's (FormLogic); this carries it out, on whichever Surface the display can show.
class TForm1 : public QWidget {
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
    void Image1MouseDown(QObject *Sender, bimzel::MouseButton Button, bimzel::Point pointer);
    void Image1MouseUp(QObject *Sender);

    // Shown in its turn among the windows due (see ShowPacer); `activate` as a window the user just opened.
    void showInTurn(bool activate);

    QPaintEngine *paintEngine() const override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    TForm1();
    Surface::Input surfaceInput();
    // Which press completes a double-click is the program's to tell, by one rule on every platform.
    void pressed(bimzel::MouseButton button, bimzel::Point pointer, bimzel::Point device, std::uint32_t timeMs);
    // The rest of a press: the second press of a double-click, the pointer following a drag, and its end.
    void image1DoubleClick(bimzel::MouseButton button, bimzel::Point pointer);
    void followPointer(bimzel::Point pointer, bimzel::Point device, bimzel::MouseButtons held);
    void releasePointer(bimzel::MouseButton button);
    void pointerLost();
    void endDrag(bimzel::FormLogic::DragEnd end);
    void applyTimer();
    void goTo(bimzel::Point position, bool step);
    // Closing the first window ends the program; any other goes on its own.
    void closed();

    std::unique_ptr<WindowMover> m_mover;
    // The direction pair dirX, dirY and what the handlers decide.
    bimzel::FormLogic m_logic;
    bimzel::DoubleClick m_clicks;
    std::unique_ptr<Surface> m_surface;
};

// The first window, set from the moment it exists; closing it ends the program.
extern TForm1 *Form1;
// True until the first window that finds any command-line argument has read them.
extern bool FirstForm;
