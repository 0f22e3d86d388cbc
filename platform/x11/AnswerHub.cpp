/*
 * One process-wide filter hands the X server's configure and reparent notices to the mover of the
 * window they name, and meters the moves in flight for all windows. A mover asks mayStartMove
 * before sending and reports moveStarted and moveEnded. When refused, it joins a first-come queue
 * that a single-shot timer drains a tick later by calling sendNewest until the cap is reached.
 */
#include "AnswerHub.h"

#include "Tunables.h"
#include "X11Connection.h"
#include "X11Mover.h"

#include <QGuiApplication>

namespace x11 {

AnswerHub &AnswerHub::instance()
{
    // Allocated once and never deleted, so the filter it installs stays valid for the rest of the
    // run.
    static auto *hub = new AnswerHub;
    return *hub;
}

AnswerHub::AnswerHub()
{
    m_clock.start();
    m_laterTimer.setSingleShot(true);
    m_laterTimer.setTimerType(Qt::PreciseTimer);
    m_laterTimer.setInterval(bimzel::TickMilliseconds);
    QObject::connect(&m_laterTimer, &QTimer::timeout, [this] { sendWaiting(); });
    // Installing needs the application object, so instance() is first called after qGuiApp exists.
    qGuiApp->installNativeEventFilter(this);
}

void AnswerHub::add(std::uint32_t id, X11Mover *mover)
{
    m_movers.insert(id, mover);
}

void AnswerHub::remove(std::uint32_t id, X11Mover *mover)
{
    m_movers.remove(id);
    // The set mirrors the list, so the list is searched only when the mover is in it, and
    // sendWaiting never reaches a removed mover.
    if (m_queued.remove(mover))
        m_queue.removeOne(mover);
}

bool AnswerHub::mayStartMove(X11Mover *mover)
{
    // A non-empty queue refuses even under the cap, so a newcomer cannot pass windows already
    // waiting.
    if (m_queue.isEmpty() && m_inFlight < bimzel::MaxMovesInFlight)
        return true;
    sendLater(mover);
    return false;
}

void AnswerHub::sendLater(X11Mover *mover)
{
    if (!m_queued.contains(mover)) {
        m_queued.insert(mover);
        m_queue.append(mover);
    }
    if (!m_laterTimer.isActive())
        m_laterTimer.start();
}

void AnswerHub::flushSoon()
{
    if (m_flushPending)
        return;
    m_flushPending = true;
    // Queued behind the events already due, it runs after their ticks; the pending flag folds
    // every call made meanwhile into one flush.
    QMetaObject::invokeMethod(
        qGuiApp,
        [this] {
            m_flushPending = false;
            xcb_flush(connection());
        },
        Qt::QueuedConnection);
}

void AnswerHub::sendWaiting()
{
    qsizetype served = 0;
    // The cap is checked again before each mover; the movers served are cut from the front in one
    // step afterwards.
    while (served < m_queue.size() && m_inFlight < bimzel::MaxMovesInFlight) {
        X11Mover *mover = m_queue.at(served++);
        m_queued.remove(mover);
        mover->sendNewest();
    }
    m_queue.remove(0, served);
    if (!m_queue.isEmpty())
        m_laterTimer.start();
}

bool AnswerHub::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_movers.isEmpty() || eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The top bit marks an event another client sent, so it is masked off here and passed on to
    // configured instead.
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
        auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
        X11Mover *mover = m_movers.value(configure->window);
        // The mover's answer decides whether Qt still sees the notice; reparent notices always go
        // on.
        return mover && mover->configured({configure->x, configure->y}, {configure->width, configure->height},
                                          event->response_type & 0x80);
    }
    case XCB_REPARENT_NOTIFY: {
        auto *reparent = reinterpret_cast<xcb_reparent_notify_event_t *>(event);
        if (X11Mover *mover = m_movers.value(reparent->window))
            mover->reparented(reparent->parent == rootWindow());
        return false;
    }
    default:
        return false;
    }
}

} // namespace x11
