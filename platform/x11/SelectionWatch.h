#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace x11 {

// Follows a manager selection of the default screen (the compositor's, the window manager's) and says when it
// changes hands: taken, given up, or its owner gone.
class SelectionWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static SelectionWatch &compositor();
    static SelectionWatch &windowManager();
    bool running() const { return m_owner != 0; }
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void changed();

private:
    explicit SelectionWatch(const char *prefix);
    std::uint32_t m_owner = 0;
    std::uint32_t m_selection = 0;
    unsigned char m_xfixesEventBase = 0;
};

} // namespace x11
