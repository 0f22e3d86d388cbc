#pragma once

#include "AnswerLog.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>
#include <cstdint>

namespace x11 {

class X11Mover;

// The window manager's answers to every window's moves, in one filter for all windows, so that an event costs
// a hash lookup however many windows are open.
class AnswerHub : public QAbstractNativeEventFilter {
public:
    static AnswerHub &instance();
    void add(std::uint32_t id, X11Mover *mover);
    void remove(std::uint32_t id, X11Mover *mover);
    bool owns(std::uint32_t id) const { return m_movers.contains(id); }

    // True when the window may send its move now. Otherwise it waits its turn: the moves of all windows in
    // flight together are capped, because the window manager takes each in turn, and the user's clicks, which it
    // passes on, wait behind all of them. Ten thousand windows would keep it busy for minutes per click.
    bool mayStartMove(X11Mover *mover);
    void moveStarted() { ++m_inFlight; }
    void moveEnded() { --m_inFlight; }
    // A window whose move was answered while a newer position waits. Such windows send with their next tick or
    // together a tick later: a busy X server then gets a write a tick, not one per answer, which would fill the
    // socket and stall every window's steps on the write.
    void sendLater(X11Mover *mover);
    // One flush once the ticks that are due now have all run, so that their moves leave together and the window
    // manager can take and answer them together.
    void flushSoon();
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

    // The answers to every window's moves, which tell a lost request from a slow window manager.
    bimzel::AnswerLog &log() { return m_log; }
    std::int64_t now() const { return m_clock.elapsed(); }

private:
    AnswerHub();
    void sendWaiting();

    QHash<std::uint32_t, X11Mover *> m_movers;
    int m_inFlight = 0;
    QList<X11Mover *> m_queue; // in the order they came, so every window gets its turn
    QSet<X11Mover *> m_queued;
    QTimer m_laterTimer;
    bool m_flushPending = false;
    bimzel::AnswerLog m_log;
    QElapsedTimer m_clock;
};

} // namespace x11
