/*
 * Decides whether a window's unanswered move counts as lost, and grows the patience for resends.
 */
#include "MoveFlow.h"

#include <algorithm>

namespace bimzel {

bool MoveLost(const PendingMove &move, const AnswerLog &log)
{
    if (log.answeredUpTo > move.number)
        return move.waitedMs >= OvertakenAfterMs;
    return log.answers == move.answersBefore && move.waitedMs >= move.patienceMs;
}

std::int64_t NextPatience(std::int64_t patienceMs)
{
    // From 1000 this gives 2000, 4000, 8000, 16000, then 16000 each time.
    return std::min(patienceMs * 2, LongestPatienceMs);
}

} // namespace bimzel
