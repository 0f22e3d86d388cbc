#include "X11Mover.h"

#include "EventHub.h"
#include "Tunables.h"
#include "X11Connection.h"

#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace x11 {

std::unique_ptr<X11Mover> X11Mover::forWindow(QWidget *window, std::function<void()> unmapped)
{
    if (!connection())
        return nullptr;
    return std::make_unique<X11Mover>(window, std::move(unmapped));
}

X11Mover::X11Mover(QWidget *window, std::function<void()> unmapped) : m_window(window), m_unmapped(std::move(unmapped))
{
}

X11Mover::X11Mover(std::uint32_t id, QPoint position, std::function<void()> unmapped)
    : m_connection(EventHub::instance().connection()), m_unmapped(std::move(unmapped)), m_id(id),
      m_flight({position.x(), position.y()})
{
    EventHub::instance().addMade(id, this);
}

X11Mover::~X11Mover()
{
    if (m_flight.inFlight())
        EventHub::instance().moveEnded();
    if (m_id)
        EventHub::instance().remove(m_id, this);
}

QPoint X11Mover::position() const
{
    // A step is taken from here: it must start from where the window manager may have put the window since.
    EventHub::instance().readDue();
    const bimzel::Point newest = m_flight.newest();
    return {newest.x, newest.y};
}

void X11Mover::moveTo(QPoint position, bool step)
{
    EventHub &hub = EventHub::instance();
    // Before this window's new position is set: its answer must find the move it sent as the newest.
    hub.readDue();
    if (!m_id)
        takeOver();
    step ? m_flight.step({position.x(), position.y()}) : m_flight.place({position.x(), position.y()});
    if (!m_flight.inFlight()) {
        if (hub.mayStartMove(this))
            send();
        return;
    }
    retryLost();
}

void X11Mover::retryLost()
{
    // A request that was never answered (the window manager may drop one) must not stop the window for good.
    EventHub &hub = EventHub::instance();
    if (m_flight.inFlight() && hub.log().lost(m_pending, hub.now())) {
        hub.log().givenUp(m_pending, hub.now());
        send();
    }
}

void X11Mover::configured(QPoint position, bool synthetic)
{
    // Under a window manager the window sits in a frame; only the manager's synthetic notices give the position
    // on the screen.
    if (!m_reparented || synthetic)
        answered(position);
}

bool X11Mover::resizedTo(QSize size) const
{
    // The toolkit knows nothing of a window it did not make.
    if (!m_window)
        return false;
    const qreal ratio = m_window->devicePixelRatioF();
    return size.width() != std::lround(m_window->width() * ratio) ||
           size.height() != std::lround(m_window->height() * ratio);
}

void X11Mover::answered(QPoint position)
{
    EventHub &hub = EventHub::instance();
    const bool wasInFlight = m_flight.inFlight();
    switch (m_flight.answered({position.x(), position.y()})) {
    case bimzel::MoveFlight::Answer::ThisMove:
        hub.log().answer(m_pending, hub.now());
        countFlight(wasInFlight);
        if (m_flight.due())
            hub.sendLater(this);
        return;
    case bimzel::MoveFlight::Answer::Earlier:
        hub.log().answer(0, hub.now());
        return;
    case bimzel::MoveFlight::Answer::Repeat:
        return;
    case bimzel::MoveFlight::Answer::Other:
        countFlight(wasInFlight);
        return;
    }
}

void X11Mover::reparented(bool toRoot)
{
    m_reparented = !toRoot;
    // A window manager that lets go of the window, as when it ends, takes the moves it had not carried out with it.
    if (m_flight.inFlight())
        send();
}

void X11Mover::mapped(bool isMapped)
{
    m_mapped = isMapped;
    if (!isMapped && m_unmapped)
        m_unmapped();
}

void X11Mover::sendNewest()
{
    if (m_flight.due())
        send();
}

void X11Mover::takeOver()
{
    m_id = xcb_window_t(m_window->winId());
    m_mapped = true;
    // Only now: the hub's connection is opened once the first window moves, not before it is first shown.
    EventHub &hub = EventHub::instance();
    m_connection = hub.connection();
    // Asked after the hub has asked for the window's notices, so that no reparenting falls between the two.
    hub.add(m_id, this);
    auto *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_id), nullptr);
    if (tree) {
        reparented(tree->parent == tree->root);
        std::free(tree);
    }
    // The wait for the reply may have queued notices.
    hub.flushSoon();
}

// The hub counts the moves in flight of all windows: it is told when this window's starts or ends.
void X11Mover::countFlight(bool wasInFlight)
{
    if (wasInFlight != m_flight.inFlight())
        m_flight.inFlight() ? EventHub::instance().moveStarted() : EventHub::instance().moveEnded();
}

void X11Mover::send()
{
    const bool wasInFlight = m_flight.inFlight();
    const bimzel::Point to = m_flight.send();
    const uint32_t values[] = {uint32_t(to.x), uint32_t(to.y)};
    xcb_configure_window(m_connection, m_id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    EventHub &hub = EventHub::instance();
    hub.flushSoon();
    m_pending = hub.log().send(hub.now(), hub.inFlight() - (wasInFlight ? 1 : 0));
    countFlight(wasInFlight);
}

} // namespace x11
