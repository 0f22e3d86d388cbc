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

// Shapes the window to the given device-pixel rectangles: input always; the drawn outline too when requested.
void applyShape(QWidget *window, const std::vector<QRect> &runs, bool bounding);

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
