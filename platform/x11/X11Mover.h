#pragma once

#include "AnswerLog.h"
#include "EventHub.h"
#include "MoveFlight.h"

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
struct xcb_connection_t;

namespace x11 {

// Moves a top-level window in device pixels and remembers where it is. At most one move per window, and a few
// hundred for all windows together, are in flight to the X server and window manager: moves asked for meanwhile
// only update the position the next request carries, so an overloaded desktop shows fewer updates at the same
// speed instead of a growing queue.
class X11Mover : public MoveAnswers {
public:
    // Null when the program does not run on X11. `unmapped` runs when the window is unmapped: that ends any
    // pointer grab it had.
    static std::unique_ptr<X11Mover> forWindow(QWidget *window, std::function<void()> unmapped);
    X11Mover(QWidget *window, std::function<void()> unmapped);
    // A window made on the event hub's connection, followed from the start: it stands at `position` (device
    // pixels) until the window manager says otherwise.
    X11Mover(std::uint32_t id, QPoint position, std::function<void()> unmapped);
    ~X11Mover();

    // False until the first move: until then the toolkit knows where the window is, which covers the window
    // manager's first placement.
    bool tracking() const { return m_id != 0; }
    // Once tracking, whether the window is mapped: the toolkit is no longer told.
    bool isMapped() const { return m_mapped; }
    QPoint position() const;
    // Whether a tick may step the window now: it runs only so far ahead of the place last answered.
    bool mayStep() const { return m_flight.mayStep(); }
    // Sends the move in flight again if it will not be answered; meant for ticks that may not step.
    void retryLost();
    // A tick's step, or (`step` false) a place the user dragged it to.
    void moveTo(QPoint position, bool step);

    void configured(QPoint position, bool synthetic) override;
    bool resizedTo(QSize size) const override;
    void reparented(bool toRoot) override;
    void mapped(bool isMapped) override;
    void sendNewest() override;

private:
    void answered(QPoint position);
    void takeOver();
    void countFlight(bool wasInFlight);
    void send();

    QWidget *m_window = nullptr;
    xcb_connection_t *m_connection = nullptr;
    std::function<void()> m_unmapped;
    std::uint32_t m_id = 0;
    bool m_reparented = false;
    bool m_mapped = false;
    bimzel::MoveFlight m_flight;
    bimzel::PendingMove m_pending;
};

} // namespace x11
