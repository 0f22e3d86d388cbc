#include "EventHub.h"

#include "Restacker.h"
#include "SelectionWatch.h"
#include "Tunables.h"
#include "X11Connection.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>

namespace x11 {

namespace {

std::function<void(std::uint32_t)> destroyedHandler;
std::function<void(int)> lostHandler;

} // namespace

void EventHub::onLoss(std::function<void(std::uint32_t id)> destroyed, std::function<void(int error)> lost)
{
    destroyedHandler = std::move(destroyed);
    lostHandler = std::move(lost);
}

EventHub &EventHub::instance()
{
    static auto *hub = new EventHub;
    return *hub;
}

EventHub::EventHub() : m_connection(openSecondConnection()), m_ownConnection(m_connection != nullptr)
{
    if (m_ownConnection) {
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readAnswers(); });
        // Coarse: it need not wake the program on its own, and may fall due with a round of ticks.
        m_quietCheck.setTimerType(Qt::CoarseTimer);
        m_quietCheck.setInterval(2 * bimzel::TickMilliseconds);
        QObject::connect(&m_quietCheck, &QTimer::timeout, [this] {
            if (now() - m_lastRead < bimzel::TickMilliseconds)
                return;
            // The rounds have stopped: back to waking for whatever comes.
            m_quietCheck.stop();
            m_notifier->setEnabled(true);
            readAnswers();
        });
    } else {
        m_connection = x11::connection();
        qGuiApp->installNativeEventFilter(this);
    }
    m_clock.start();
    m_laterTimer.setSingleShot(true);
    m_laterTimer.setTimerType(Qt::PreciseTimer);
    m_laterTimer.setInterval(bimzel::TickMilliseconds);
    QObject::connect(&m_laterTimer, &QTimer::timeout, [this] { sendWaiting(); });
}

void EventHub::add(std::uint32_t id, MoveAnswers *mover)
{
    m_movers.insert(id, mover);
    if (!m_ownConnection)
        return;
    const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, id, XCB_CW_EVENT_MASK, &structure);
    keepStructureFromToolkit(id);
}

// The toolkit needs a window's structure notices until it has seen the window mapped (it activates a window only
// then); after that the moves are the program's own and their answers only cost it.
void EventHub::keepStructureFromToolkit(std::uint32_t id)
{
    xcb_connection_t *toolkit = x11::connection();
    // Every window of the program asks the toolkit for the same events, so this is asked once.
    if (!m_toolkitEventMask) {
        auto *attributes = xcb_get_window_attributes_reply(toolkit, xcb_get_window_attributes(toolkit, id), nullptr);
        m_toolkitEventMask = attributes ? attributes->your_event_mask : 0;
        std::free(attributes);
    }
    if (!(m_toolkitEventMask & XCB_EVENT_MASK_STRUCTURE_NOTIFY))
        return;
    const uint32_t mask = m_toolkitEventMask & ~uint32_t(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    xcb_change_window_attributes(toolkit, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(toolkit);
}

void EventHub::addWindow(std::uint32_t id, WindowEvents *window)
{
    m_windows.insert(id, window);
    if (!m_managerWatched && m_ownConnection) {
        m_managerWatched = true;
        m_restacker = Restacker::ifNeeded(m_connection, {});
        QObject::connect(&SelectionWatch::windowManager(), &SelectionWatch::changed, [this] { managerChanged(); });
    }
    if (m_restacker)
        m_restacker->add(id);
}

// Maps asked of a window manager that is gone are lost with it: asked again, they reach the next one, or with
// none the server maps the windows at once. Whether the program keeps its windows above is decided anew.
void EventHub::managerChanged()
{
    m_restacker.reset();
    m_restacker = Restacker::ifNeeded(m_connection, m_windows.keys());
    for (WindowEvents *window : std::as_const(m_windows))
        window->showAgain();
    flushSoon();
}

void EventHub::removeWindow(std::uint32_t id)
{
    m_windows.remove(id);
    if (m_restacker)
        m_restacker->remove(id);
}

void EventHub::remove(std::uint32_t id, MoveAnswers *mover)
{
    m_movers.remove(id);
    m_turns.forget(mover);
}

bool EventHub::mayStartMove(MoveAnswers *mover)
{
    m_turns.setCap(m_log.movesCap());
    if (m_turns.mayStart(mover, m_inFlight))
        return true;
    if (!m_laterTimer.isActive())
        m_laterTimer.start();
    return false;
}

void EventHub::sendLater(MoveAnswers *mover)
{
    m_turns.wait(mover);
    if (!m_laterTimer.isActive())
        m_laterTimer.start();
}

void EventHub::flushSoon()
{
    if (m_flushPending)
        return;
    m_flushPending = true;
    QMetaObject::invokeMethod(
        qGuiApp,
        [this] {
            m_flushPending = false;
            xcb_flush(m_connection);
            // A write or a reply that had to wait read what came meanwhile into the connection's queue.
            if (m_ownConnection)
                readQueued();
        },
        Qt::QueuedConnection);
}

void EventHub::readDue()
{
    if (!m_ownConnection || m_broken || now() - m_lastRead < bimzel::AnswerReadMs)
        return;
    if (m_notifier->isEnabled()) {
        m_notifier->setEnabled(false);
        m_quietCheck.start();
    }
    readAnswers();
}

void EventHub::readAnswers()
{
    m_lastRead = now();
    // Until the socket is empty: a round's answers come to more than one read's worth from a few hundred windows.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        handle(event);
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection) && !m_broken) {
        m_broken = true;
        m_notifier->setEnabled(false);
        m_quietCheck.stop();
        connectionBroke();
    }
}

// When the toolkit's connection fails too, the server is gone: that one reports it and ends the program.
void EventHub::connectionBroke()
{
    xcb_connection_t *toolkit = x11::connection();
    std::free(xcb_get_input_focus_reply(toolkit, xcb_get_input_focus(toolkit), nullptr));
    if (!xcb_connection_has_error(toolkit) && lostHandler)
        lostHandler(xcb_connection_has_error(m_connection));
}

// Only a window the program still has: its own are forgotten here before it destroys them.
void EventHub::destroyed(std::uint32_t id)
{
    if (!destroyedHandler || (!m_movers.contains(id) && !m_windows.contains(id)))
        return;
    // From the event loop: the handler closes windows, which must not happen in the middle of a read.
    QMetaObject::invokeMethod(
        qGuiApp, [id] { destroyedHandler(id); }, Qt::QueuedConnection);
}

void EventHub::sendWaiting()
{
    m_turns.setCap(m_log.movesCap());
    for (MoveAnswers *mover : m_turns.due(m_inFlight))
        mover->sendNewest();
    if (m_turns.anyWaiting())
        m_laterTimer.start();
}

void EventHub::readQueued()
{
    while (xcb_generic_event_t *event = xcb_poll_for_queued_event(m_connection)) {
        handle(event);
        std::free(event);
    }
}

bool EventHub::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    return eventType == "xcb_generic_event_t" && handle(static_cast<const xcb_generic_event_t *>(message));
}

bool EventHub::handle(const xcb_generic_event_t *event)
{
    if (m_movers.isEmpty() && m_windows.isEmpty())
        return false;
    if (m_restacker && m_restacker->handle(event))
        return false;
    switch (event->response_type & 0x7f) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        return queueInput(event, reinterpret_cast<const xcb_button_press_event_t *>(event)->event);
    case XCB_CLIENT_MESSAGE:
        return queueInput(event, reinterpret_cast<const xcb_client_message_event_t *>(event)->window);
    case XCB_CONFIGURE_NOTIFY: {
        auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        MoveAnswers *mover = m_movers.value(configure->window);
        if (!mover)
            return false;
        mover->configured({configure->x, configure->y}, event->response_type & 0x80);
        // On the program's own connection no toolkit is waiting for it.
        return m_ownConnection || !mover->resizedTo({configure->width, configure->height});
    }
    case XCB_REPARENT_NOTIFY: {
        auto *reparent = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
        if (MoveAnswers *mover = m_movers.value(reparent->window))
            mover->reparented(reparent->parent == rootWindow());
        if (m_restacker)
            m_restacker->reparented(reparent->window, reparent->parent);
        return false;
    }
    case XCB_MAP_NOTIFY: {
        auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
        if (MoveAnswers *mover = m_movers.value(map->window))
            mover->mapped(true);
        if (WindowEvents *window = m_windows.value(map->window))
            window->mapped();
        return false;
    }
    case XCB_DESTROY_NOTIFY:
        destroyed(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
        return false;
    case XCB_UNMAP_NOTIFY: {
        auto *unmap = reinterpret_cast<const xcb_unmap_notify_event_t *>(event);
        if (MoveAnswers *mover = m_movers.value(unmap->window))
            mover->mapped(false);
        if (WindowEvents *window = m_windows.value(unmap->window))
            window->unmapped();
        return false;
    }
    default:
        // Errors on the program's own connection are those of moves to a window the toolkit has just destroyed.
        return false;
    }
}

// The handlers run from the event loop, one event a turn, each on its own: one that fails (a window that cannot
// be opened) ends only its own event, and never a tick whose read of the answers happened to find it.
bool EventHub::queueInput(const xcb_generic_event_t *event, std::uint32_t window)
{
    if (!m_windows.contains(window))
        return false;
    Input input{window, {}};
    std::memcpy(input.event.data(), event, input.event.size());
    // The pointer's latest position is all a drag needs.
    const auto isMotion = [](const Input &i) { return (i.event[0] & 0x7f) == XCB_MOTION_NOTIFY; };
    if (isMotion(input) && !m_input.empty() && isMotion(m_input.back()) && m_input.back().window == window)
        m_input.back() = input;
    else
        m_input.push_back(input);
    if (!m_deliveryPending) {
        m_deliveryPending = true;
        QMetaObject::invokeMethod(
            qGuiApp, [this] { deliverInput(); }, Qt::QueuedConnection);
    }
    return true;
}

void EventHub::deliverInput()
{
    m_deliveryPending = false;
    if (m_input.empty())
        return;
    const Input input = m_input.front();
    m_input.pop_front();
    if (!m_input.empty()) {
        m_deliveryPending = true;
        QMetaObject::invokeMethod(
            qGuiApp, [this] { deliverInput(); }, Qt::QueuedConnection);
    }
    // The window may have been closed since.
    if (WindowEvents *window = m_windows.value(input.window))
        window->handle(input.event.data());
}

} // namespace x11
