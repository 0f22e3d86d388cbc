#pragma once

#include "AnswerLog.h"
#include "MoveTurns.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QHash>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace x11 {

class Restacker;

// What the hub passes on to a window's mover: the answers to its moves, and what happens to the window's place.
class MoveAnswers {
public:
    virtual void configured(QPoint position, bool synthetic) = 0;
    // True when a notice of this size means the window was resized, which the toolkit must then see.
    virtual bool resizedTo(QSize size) const = 0;
    virtual void reparented(bool toRoot) = 0;
    virtual void mapped(bool isMapped) = 0;
    virtual void sendNewest() = 0;

protected:
    ~MoveAnswers() = default;
};

// What the hub passes on to a window the program made itself: the pointer's events on it, the window manager's
// messages, its map, and the window manager's leaving.
class WindowEvents {
public:
    virtual void handle(const void *xcbEvent) = 0;
    virtual void mapped() = 0;
    virtual void unmapped() = 0;
    // The window manager that was to map the window is gone.
    virtual void showAgain() = 0;

protected:
    ~WindowEvents() = default;
};

// Every event of the program's windows, in one place for all of them, so that an event costs a hash lookup however
// many windows are open: the window manager's answers to their moves and their structure, which it passes to each
// window's mover, and, for the windows the program makes itself, their input and the window manager's messages,
// which it hands on from the event loop one at a time. They come on a connection of the program's own, read on the main
// thread, and the toolkit is no longer told of a window's structure once it has seen it mapped: each answer
// would otherwise wake the toolkit's reader thread and then the main thread. Without that connection they come
// through the toolkit's.
class EventHub : public QAbstractNativeEventFilter {
public:
    static EventHub &instance();
    // The connection the moves go out on and their answers come back on.
    xcb_connection_t *connection() const { return m_connection; }
    // Starts taking the window's answers; the window must be mapped, and the toolkit have seen it so.
    void add(std::uint32_t id, MoveAnswers *mover);
    // The same for a window made on the hub's connection, whose notices it gets from the start.
    void addMade(std::uint32_t id, MoveAnswers *mover) { m_movers.insert(id, mover); }
    void remove(std::uint32_t id, MoveAnswers *mover);
    // A window of the program's own, whose input and messages from the window manager come here too.
    void addWindow(std::uint32_t id, WindowEvents *window);
    void removeWindow(std::uint32_t id);
    // Reads the answers that came since the last round of ticks, once a round, before the first move of the
    // round: every window's tick then finds its answer, and while the windows move the program wakes for the
    // ticks alone rather than also for every few answers. When no round comes, a slower check reads them.
    void readDue();

    // True when the window may send its move now; otherwise it waits its turn (see MoveTurns). Uncapped, ten
    // thousand windows would keep the window manager busy for minutes per click.
    bool mayStartMove(MoveAnswers *mover);
    void moveStarted() { ++m_inFlight; }
    void moveEnded() { --m_inFlight; }
    std::size_t inFlight() const { return m_inFlight; }
    // A window whose move was answered while a newer position waits. Such windows send with their next tick or
    // together a tick later: a busy X server then gets a write a tick, not one per answer, which would fill the
    // socket and stall every window's steps on the write.
    void sendLater(MoveAnswers *mover);
    // One flush once the ticks that are due now have all run, so that their moves leave together and the window
    // manager can take and answer them together. It then reads what a call that waited on the connection, the
    // flush included, queued meanwhile.
    void flushSoon();
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

    // What the program does when another client destroys one of its windows, and when another client has the X
    // server close the hub's connection (xkill), taking every window made on it along. Set before the hub
    // exists, or after.
    static void onLoss(std::function<void(std::uint32_t id)> destroyed, std::function<void(int error)> lost);

    // The answers to every window's moves, which tell a lost request from a slow window manager.
    bimzel::AnswerLog &log() { return m_log; }
    std::int64_t now() const { return m_clock.elapsed(); }

private:
    // Lives for the run, its connection with it.
    EventHub();
    void sendWaiting();
    void managerChanged();
    void readAnswers();
    // What calls that waited on the connection read into its queue, without reading the socket.
    void readQueued();
    // Returns true when the toolkit need not see the event.
    bool handle(const xcb_generic_event_t *event);
    void keepStructureFromToolkit(std::uint32_t id);
    bool queueInput(const xcb_generic_event_t *event, std::uint32_t window);
    void deliverInput();
    void destroyed(std::uint32_t id);
    void connectionBroke();

    xcb_connection_t *m_connection;
    const bool m_ownConnection;
    bool m_broken = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::uint32_t m_toolkitEventMask = 0;
    std::int64_t m_lastRead = 0;
    QTimer m_quietCheck;
    QHash<std::uint32_t, MoveAnswers *> m_movers;
    QHash<std::uint32_t, WindowEvents *> m_windows;
    // Input waiting for the event loop, as the server sent it.
    struct Input {
        std::uint32_t window;
        std::array<std::uint8_t, 32> event;
    };
    std::deque<Input> m_input;
    bool m_deliveryPending = false;
    std::size_t m_inFlight = 0;
    bimzel::MoveTurns<MoveAnswers *> m_turns;
    QTimer m_laterTimer;
    bool m_flushPending = false;
    bimzel::AnswerLog m_log;
    QElapsedTimer m_clock;
    // Where the window manager keeps no window above the others; looked for with the first picture window, and
    // again whenever the window manager changes.
    std::unique_ptr<Restacker> m_restacker;
    bool m_managerWatched = false;
};

} // namespace x11
