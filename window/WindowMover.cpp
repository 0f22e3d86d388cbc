#include "WindowMover.h"

#include "DesktopGeometry.h"
#include "MoveFlow.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <X11/extensions/XI2proto.h>
#include <cmath>
#include <cstring>
#include <xcb/xcb.h>

namespace {

QPoint logical(QPoint toolkit)
{
    const bimzel::Point p = DesktopGeometry::LogicalPosition(toolkit);
    return {p.x, p.y};
}

// Everywhere but X11: the toolkit's own move.
class PlainMover : public WindowMover {
public:
    explicit PlainMover(QWidget *window) : m_window(window) {}
    QPoint position() const override { return logical(m_window->pos()); }
    void moveTo(QPoint position) override
    {
        m_window->move(DesktopGeometry::ToolkitPosition({position.x(), position.y()}));
    }

private:
    QWidget *m_window;
};

class X11Mover;

// One flush once the ticks that are due now have all run, so that their moves leave together and the window
// manager can take and answer them together.
void FlushSoon(xcb_connection_t *connection)
{
    static bool pending = false;
    if (pending)
        return;
    pending = true;
    QMetaObject::invokeMethod(
        qGuiApp,
        [connection] {
            pending = false;
            xcb_flush(connection);
        },
        Qt::QueuedConnection);
}

// One filter for all windows, so that an event costs a hash lookup however many windows are open.
class ConfigureHub : public QAbstractNativeEventFilter {
public:
    static ConfigureHub &instance()
    {
        static auto *hub = new ConfigureHub;
        return *hub;
    }
    void add(xcb_window_t id, X11Mover *mover) { m_movers.insert(id, mover); }
    void remove(xcb_window_t id, X11Mover *mover)
    {
        m_movers.remove(id);
        if (m_queued.remove(mover))
            m_queue.removeOne(mover);
    }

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
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

    // The answers to every window's moves, which tell a lost request from a slow window manager.
    bimzel::AnswerLog &log() { return m_log; }
    std::int64_t now() const { return m_clock.elapsed(); }

private:
    ConfigureHub();
    static std::uint8_t InputExtensionOpcode();
    bool crossing(const xcb_generic_event_t *event) const;
    void sendWaiting();

    static constexpr int MaxMovesInFlight = 512;

    QHash<xcb_window_t, X11Mover *> m_movers;
    int m_inFlight = 0;
    QList<X11Mover *> m_queue; // in the order they came, so every window gets its turn
    QSet<X11Mover *> m_queued;
    QTimer m_laterTimer;
    std::uint8_t m_inputOpcode;
    bimzel::AnswerLog m_log;
    QElapsedTimer m_clock;
};

class X11Mover : public WindowMover {
public:
    X11Mover(QWidget *window, xcb_connection_t *connection) : m_window(window), m_connection(connection) {}

    ~X11Mover() override
    {
        setInFlight(false);
        if (m_id)
            ConfigureHub::instance().remove(m_id, this);
    }

    QPoint position() const override { return m_id ? m_position : logical(m_window->pos()); }

    void moveTo(QPoint position) override
    {
        if (!m_id)
            takeOver();
        m_position = position;
        if (!m_inFlight) {
            if (ConfigureHub::instance().mayStartMove(this))
                send();
            return;
        }
        // A request that was never answered (the window manager may drop one) must not stop the window for good.
        ConfigureHub &hub = ConfigureHub::instance();
        if (hub.log().lost(m_pending, hub.now())) {
            hub.log().givenUp(m_pending, hub.now());
            send();
        }
    }

    // Returns true when the event is handled here and the toolkit need not see it: moves are, a new size is not.
    bool configured(const xcb_configure_notify_event_t *event)
    {
        const bool resized = event->width != std::lround(m_window->width() * ratio()) ||
                             event->height != std::lround(m_window->height() * ratio());
        return track(event) && !resized;
    }

    void reparented(xcb_window_t parent, xcb_window_t root)
    {
        m_reparented = parent != root;
        // A window manager that lets go of the window, as when it ends, takes the moves it had not carried out
        // with it.
        if (m_inFlight)
            send();
    }

    void sendNewest()
    {
        if (!m_inFlight && toNative(m_position) != m_sent)
            send();
    }

private:
    bool track(const xcb_configure_notify_event_t *event)
    {
        const bool synthetic = event->response_type & 0x80;
        // Under a window manager the window sits in a frame; only the manager's synthetic notices give the
        // position on the screen.
        if (m_reparented && !synthetic)
            return true;
        const QPoint native(event->x, event->y);
        ConfigureHub &hub = ConfigureHub::instance();
        if (m_inFlight && native == m_sent) {
            hub.log().answer(m_pending.number, hub.now());
            setInFlight(false);
            m_superseded.clear();
            if (toNative(m_position) != m_sent)
                ConfigureHub::instance().sendLater(this);
            return true;
        }
        // The late answer to a request given up as lost and sent again since: not a move by anyone else.
        if (m_inFlight && m_superseded.removeOne(native)) {
            hub.log().answer(0, hub.now());
            return true;
        }
        // Moved by someone else: the window manager, a screen change. From now on that is where it is.
        setInFlight(false);
        m_superseded.clear();
        m_position = fromNative(native);
        return true;
    }

    static constexpr qsizetype MaxSuperseded = 16;

    // Starts keeping the position here. Until then the toolkit tracks it, which covers the window manager's
    // first placement.
    void takeOver()
    {
        m_position = logical(m_window->pos());
        m_id = xcb_window_t(m_window->winId());
        auto *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_id), nullptr);
        if (tree) {
            reparented(tree->parent, tree->root);
            free(tree);
        }
        ConfigureHub::instance().add(m_id, this);
    }

    qreal ratio() const { return m_window->devicePixelRatioF(); }
    // Through the screen the point is on: each screen has its own origin and scale.
    static QPoint toNative(QPoint p)
    {
        const bimzel::Point device = DesktopGeometry::Layout().toDevice({p.x(), p.y()});
        return {device.x, device.y};
    }
    static QPoint fromNative(QPoint p)
    {
        const bimzel::Point logical = DesktopGeometry::Layout().toLogical({p.x(), p.y()});
        return {logical.x, logical.y};
    }

    // The hub counts the moves in flight of all windows; this keeps its count and the window's flag together.
    void setInFlight(bool inFlight)
    {
        if (inFlight != m_inFlight)
            inFlight ? ConfigureHub::instance().moveStarted() : ConfigureHub::instance().moveEnded();
        m_inFlight = inFlight;
    }

    void send()
    {
        // Sent again before an answer came: the earlier request may still be answered.
        if (m_inFlight && m_superseded.size() < MaxSuperseded)
            m_superseded.append(m_sent);
        m_sent = toNative(m_position);
        const uint32_t values[] = {uint32_t(m_sent.x()), uint32_t(m_sent.y())};
        xcb_configure_window(m_connection, m_id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        FlushSoon(m_connection);
        ConfigureHub &hub = ConfigureHub::instance();
        m_pending = hub.log().send(hub.now());
        setInFlight(true);
    }

    QWidget *m_window;
    xcb_connection_t *m_connection;
    xcb_window_t m_id = 0;
    bool m_reparented = false;
    QPoint m_position;
    QPoint m_sent;
    QList<QPoint> m_superseded;
    bool m_inFlight = false;
    bimzel::PendingMove m_pending;
};

ConfigureHub::ConfigureHub() : m_inputOpcode(InputExtensionOpcode())
{
    m_clock.start();
    m_laterTimer.setSingleShot(true);
    m_laterTimer.setTimerType(Qt::PreciseTimer);
    m_laterTimer.setInterval(WindowMover::TickMilliseconds);
    QObject::connect(&m_laterTimer, &QTimer::timeout, [this] { sendWaiting(); });
    qGuiApp->installNativeEventFilter(this);
}

bool ConfigureHub::mayStartMove(X11Mover *mover)
{
    if (m_queue.isEmpty() && m_inFlight < MaxMovesInFlight)
        return true;
    sendLater(mover);
    return false;
}

void ConfigureHub::sendLater(X11Mover *mover)
{
    if (!m_queued.contains(mover)) {
        m_queued.insert(mover);
        m_queue.append(mover);
    }
    if (!m_laterTimer.isActive())
        m_laterTimer.start();
}

void ConfigureHub::sendWaiting()
{
    qsizetype served = 0;
    while (served < m_queue.size() && m_inFlight < MaxMovesInFlight) {
        X11Mover *mover = m_queue.at(served++);
        m_queued.remove(mover);
        mover->sendNewest();
    }
    m_queue.remove(0, served);
    if (!m_queue.isEmpty())
        m_laterTimer.start();
}

std::uint8_t ConfigureHub::InputExtensionOpcode()
{
    xcb_connection_t *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    static const char name[] = "XInputExtension";
    auto *reply = xcb_query_extension_reply(c, xcb_query_extension(c, std::strlen(name), name), nullptr);
    const std::uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
    free(reply);
    return opcode;
}

// The pointer entering or leaving one of the windows. For each such crossing the toolkit asks the X server about
// every scrolling device and waits for the answer; with many windows gliding under a resting pointer, and a busy
// server, that wait stalled every window's steps. The windows do nothing on hover, so the crossings stay here.
bool ConfigureHub::crossing(const xcb_generic_event_t *event) const
{
    const auto *input = reinterpret_cast<const xXIEnterEvent *>(event);
    return m_inputOpcode && input->extension == m_inputOpcode &&
           (input->evtype == XI_Enter || input->evtype == XI_Leave) && m_movers.contains(input->event);
}

bool ConfigureHub::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_movers.isEmpty() || eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
        auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
        X11Mover *mover = m_movers.value(configure->window);
        return mover && mover->configured(configure);
    }
    case XCB_REPARENT_NOTIFY: {
        auto *reparent = reinterpret_cast<xcb_reparent_notify_event_t *>(event);
        if (X11Mover *mover = m_movers.value(reparent->window)) {
            xcb_connection_t *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
            mover->reparented(reparent->parent, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
        }
        return false;
    }
    case XCB_GE_GENERIC:
        return crossing(event);
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<WindowMover> WindowMover::For(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        return std::make_unique<X11Mover>(window, x11->connection());
    return std::make_unique<PlainMover>(window);
}
