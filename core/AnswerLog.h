#pragma once

#include "Pace.h"
#include "Tunables.h"

#include <cstddef>
#include <cstdint>

namespace bimzel {

// One window's move that has not been answered yet.
struct PendingMove {
    std::uint64_t number = 0;        // its place among all windows' requests
    std::uint64_t answersBefore = 0; // answers received, from anyone, when it was sent
    std::int64_t sentAtMs = 0;
    std::uint64_t ahead = 0; // moves in flight when it was sent
};

// What the program knows of the window manager's answers to all windows' moves. The manager takes requests in
// the order they were sent and answers them in that order. Times are milliseconds on one steady clock.
class AnswerLog {
public:
    // `inFlight`: the moves of all windows sent and not yet answered.
    PendingMove send(std::int64_t nowMs, std::size_t inFlight = 0);
    // The answer to a request; number 0 for the late answer to one that was given up and sent again since.
    void answer(std::uint64_t number, std::int64_t nowMs);
    // The answer to a request in time, which also tells how fast the manager works through its queue.
    void answer(const PendingMove &move, std::int64_t nowMs);
    // How many moves of all windows may be in flight: as many as the manager answers in a while, since a click
    // waits behind them as long. While every answer comes within a tick, the most.
    std::size_t movesCap() const;

    // True when the move will not be answered and may be sent again. Never on slowness alone while the manager
    // is still answering anyone: a busy manager asked twice only gets busier. So a move counts as lost when a
    // later request has been answered before it, or when the manager has answered nobody for a while; then one
    // move at a time finds out whether it is still there, each after twice the wait of the one before, because
    // a manager that is only busy (mapping thousands of windows, say) would have to work through every move
    // sent again before the user's next click.
    bool lost(const PendingMove &move, std::int64_t nowMs) const;
    // Call before sending a lost move again.
    void givenUp(const PendingMove &move, std::int64_t nowMs);

private:
    bool overtaken(const PendingMove &move) const { return m_answeredUpTo > move.number; }

    std::uint64_t m_sent = 0;
    std::uint64_t m_answers = 0;
    std::uint64_t m_answeredUpTo = 0;
    std::int64_t m_quietSinceMs = 0; // the last answer, or the last move sent again because nobody answered
    std::int64_t m_patienceMs = FirstPatienceMs;
    Pace m_pace{MovePaceSmoothing}; // how long the manager takes a move
};

} // namespace bimzel
