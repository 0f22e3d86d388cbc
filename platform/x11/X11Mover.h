#pragma once

#include "AnswerLog.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <memory>

class QWidget;
struct xcb_connection_t;

namespace x11 {

// Moves a top-level window in device pixels and remembers where it is. At most one move per window, and a few
// hundred for all windows together, are in flight to the X server and window manager: moves asked for meanwhile
// only update the position the next request carries, so an overloaded desktop shows fewer updates at the same
// speed instead of a growing queue.
class X11Mover {
public:
    // Null when the program does not run on X11.
    static std::unique_ptr<X11Mover> forWindow(QWidget *window);
    X11Mover(QWidget *window, xcb_connection_t *connection);
    ~X11Mover();

    // False until the first move: until then the toolkit knows where the window is, which covers the window
    // manager's first placement.
    bool tracking() const { return m_id != 0; }
    QPoint position() const { return m_position; }
    void moveTo(QPoint position);

    // What the answer hub passes on. Returns true when the notice is a move handled here, which the toolkit need
    // not see.
    bool configured(QPoint position, QSize size, bool synthetic);
    void reparented(bool toRoot);
    void sendNewest();

private:
    bool answered(QPoint position);
    void takeOver();
    void setInFlight(bool inFlight);
    void send();

    QWidget *m_window;
    xcb_connection_t *m_connection;
    std::uint32_t m_id = 0;
    bool m_reparented = false;
    QPoint m_position;
    QPoint m_sent;
    QList<QPoint> m_superseded;
    bool m_inFlight = false;
    bimzel::PendingMove m_pending;
};

} // namespace x11
