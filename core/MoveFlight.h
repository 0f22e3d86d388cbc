#pragma once

#include "Geometry.h"
#include "Tunables.h"

#include <cstddef>
#include <vector>

namespace bimzel {

// One window's moves to a window manager that answers each with the place it put the window, in device pixels.
// One move is in flight at a time. The ticks that pass while it is unanswered still count, so the next move
// carries the window's newest place: a slow manager shows fewer, larger steps, never a slower window. But a
// window runs only so far ahead of the place last answered; held there, it has met a stall, and once answered it
// goes on from where it stands instead of jumping to where its ticks would have taken it.
class MoveFlight {
public:
    explicit MoveFlight(Point at = {}) : m_newest(at), m_sent(at), m_answered(at) {}

    // Where the window is to be: the place its next step starts from.
    Point newest() const { return m_newest; }
    bool inFlight() const { return m_inFlight; }

    // Whether a tick may step the window now.
    bool mayStep() const { return m_ticksAhead < MaxLeadTicks; }
    // A tick's step to `to`.
    void step(Point to);
    // The window put at `to` by the user, who leads: no tick is counted.
    void place(Point to) { m_newest = to; }

    // True when a newer place waits and nothing is in flight.
    bool due() const { return !m_inFlight && m_newest != m_sent; }
    // The place the next request carries; from then on it is in flight. Sent again while in flight (the request
    // counted as lost), the earlier one is remembered, since it may still be answered.
    Point send();

    enum class Answer {
        ThisMove, // the move in flight
        Earlier,  // a request sent again since, answered late
        Repeat,   // the place last answered, told again (a manager may send a real and a synthetic notice)
        Other,    // moved by someone else (the manager, a screen change): from now on that is where it is
    };
    Answer answered(Point at);

private:
    Point m_newest;
    Point m_sent;
    Point m_answered;
    bool m_inFlight = false;
    int m_ticksAhead = 0; // ticks stepped since the place last answered
    int m_ticksSent = 0;  // of those, the ticks the move in flight carries
    std::vector<Point> m_superseded;
};

} // namespace bimzel
