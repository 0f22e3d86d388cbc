#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace x11 {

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

} // namespace x11
