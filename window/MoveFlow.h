#pragma once

#include <cstdint>

namespace bimzel {

// What the program knows of the window manager's answers to all windows' moves. The manager takes requests in
// the order they were sent and answers them in that order.
struct AnswerLog {
    std::uint64_t sent = 0;         // requests sent so far, by every window; a request's number is the count then
    std::uint64_t answers = 0;      // answers received so far
    std::uint64_t answeredUpTo = 0; // the highest request number answered
};

// One window's move that has not been answered yet.
struct PendingMove {
    std::uint64_t number = 0;        // its place among all windows' requests
    std::uint64_t answersBefore = 0; // the log's answer count when it was sent
    std::int64_t waitedMs = 0;       // since it was sent
    std::int64_t patienceMs = 0;     // how long to wait when the manager answers nobody
};

inline constexpr std::int64_t FirstPatienceMs = 1000;
inline constexpr std::int64_t LongestPatienceMs = 16000;
// Answers that overtake a request are taken seriously only after this long, in case of a small reordering.
inline constexpr std::int64_t OvertakenAfterMs = 250;

// True when the move will not be answered and may be sent again. Never on slowness alone while the manager is
// still answering anyone: a busy manager asked twice only gets busier, so a move counts as lost when a later
// request has been answered before it, or when the manager has answered nobody for a while.
bool MoveLost(const PendingMove &move, const AnswerLog &log);

// Patience for a move sent again because nobody was answered: twice as long each time, up to a limit.
std::int64_t NextPatience(std::int64_t patienceMs);

} // namespace bimzel
