#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <vector>

// What the program needs from an X11 desktop that Qt does not offer: per-pixel input and bounding shapes,
// the taskbar hint, and whether a compositor is running. Every call is a no-op on other platforms.
namespace X11Desktop {

bool available();

// Keeps a window that is about to be shown off the taskbar.
void skipTaskbar(QWidget *window);

// True when windows can be drawn by the X server from a shared picture: an X11 display with 32-bit visuals,
// which translucent windows get.
bool canPaintFromServer();

// Lets the X server draw the window from one copy of the image that it keeps for every window of this size, so
// neither the program nor the server holds a picture per window and no repaint involves the program. False where
// the window cannot take it (no 32-bit visual); the toolkit must paint then.
bool paintFromServer(QWidget *window, const QImage &image);

// Shapes the window to the given device-pixel rectangles: input always; the drawn outline too when requested.
void applyShape(QWidget *window, const std::vector<QRect> &runs, bool bounding);

// True for the notice that the window has been mapped: by then the window manager has taken it on.
bool isMapNotify(const QByteArray &eventType, void *message);
// True for the notice that the window has been unmapped, which also ends any pointer grab it had.
bool isUnmapNotify(const QByteArray &eventType, void *message);

// Follows the compositor selection of the default screen and says when it changes hands.
class CompositorWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static CompositorWatch &instance();
    bool running() const { return m_running; }
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void changed();

private:
    CompositorWatch();
    bool m_running = false;
    unsigned m_selection = 0;
    unsigned char m_xfixesEventBase = 0;
};

} // namespace X11Desktop
