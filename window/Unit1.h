#pragma once

#include "Motion.h"

#include <QPoint>
#include <QWidget>
#include <memory>

class PictureView;
class QTimer;
class WindowMover;

// The one window class: a frameless, stay-on-top picture that glides across the desktop on its own timer.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Makes a window and runs its creation handler; `reference` is set before that handler runs and cleared again
    // if it fails, in which case the half-made window is destroyed and the error passed on.
    static TForm1 *Make(TForm1 **reference = nullptr);
    ~TForm1() override;

    static int OpenCount();

    // Where the window stands, as the program keeps it: the display server may be a move or two behind.
    int Left() const;
    int Top() const;
    int Width() const { return width(); }
    int Height() const { return height(); }

    PictureView *Image1;
    QTimer *Timer1;

    void FormCreate(QObject *Sender);
    void Timer1Timer();
    void NewBimzel(QObject *Sender);
    void Image1MouseDown(QObject *Sender, Qt::MouseButton Button, QPoint globalPos);
    void Image1MouseUp(QObject *Sender, Qt::MouseButton Button);

    // The rest of a press: the second press of a double-click, the pointer following a drag, and its release.
    void Image1DoubleClick(QObject *Sender, Qt::MouseButton Button, QPoint globalPos);
    void FollowPointer(QPoint globalPos, Qt::MouseButtons buttons);
    // The drag ends as if released when the window loses the pointer without seeing the release.
    void PointerLost();
    void ReleasePointer(QObject *Sender, Qt::MouseButton Button);

    // Gives the window its picture and its click-through shape for the ratio it is shown at; cheap when nothing
    // changed, so it is called before every paint.
    void DressWindow();
    // True when the display server draws the picture and the toolkit paints nothing.
    bool PaintedByServer() const { return m_paintedByServer; }

    QPaintEngine *paintEngine() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    TForm1();
    void MoveTo(int left, int top);
    static QPoint Logical(QPoint toolkit);
    void Redress();
    void ShowPicture(qreal devicePixelRatio);

    std::unique_ptr<WindowMover> m_mover;
    int dirX = 0;
    int dirY = 0;

    struct Drag {
        bool active = false;
        Qt::MouseButton button = Qt::NoButton;
        QPoint grabOffset;
        bool spawnOnRelease = false;
    } m_drag;

    const bool m_paintedByServer;
    qreal m_pictureRatio = 0;
    qreal m_shapedRatio = 0;
    bool m_shapedBounding = false;
};

// The first window, set from the moment it exists; closing it ends the program.
extern TForm1 *Form1;
// True until the first window that finds any command-line argument has read them.
extern bool FirstForm;
