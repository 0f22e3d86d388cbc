/*
 * Counts all windows' moves sent and answered, learns the manager's pace from timely answers, and
 * judges a move lost, doubling patience after each give-up.
 */
#include "AnswerLog.h"

#include <algorithm>

namespace bimzel {

PendingMove AnswerLog::send(std::int64_t nowMs, std::size_t inFlight)
{
    // Numbering starts at 1, leaving 0 free for a late answer to a move sent again.
    return {++m_sent, m_answers, nowMs, inFlight};
}

void AnswerLog::answer(const PendingMove &move, std::int64_t nowMs)
{
    // It waited for those ahead of it and itself, and then up to a tick for the program to read its answer.
    const std::int64_t waitedMs = std::max<std::int64_t>(nowMs - move.sentAtMs - TickMilliseconds, 0);
    // A move answered 100 ms after sending with 3 ahead shares its wait, less a tick, four ways.
    m_pace.learn(double(waitedMs) / double(move.ahead + 1));
    answer(move.number, nowMs);
}

std::size_t AnswerLog::movesCap() const
{
    return m_pace.fits(MoveQueueMs, MinMovesInFlight, MaxMovesInFlight);
}

void AnswerLog::answer(std::uint64_t number, std::int64_t nowMs)
{
    ++m_answers;
    // The max keeps a late or zero number from moving the mark back.
    m_answeredUpTo = std::max(m_answeredUpTo, number);
    m_quietSinceMs = nowMs;
    // Any answer resets patience to its first value.
    m_patienceMs = FirstPatienceMs;
}

bool AnswerLog::lost(const PendingMove &move, std::int64_t nowMs) const
{
    // A later request already answered means this one was skipped, so a fixed delay applies and
    // patience plays no part.
    if (overtaken(move))
        return nowMs - move.sentAtMs >= OvertakenAfterMs;
    return m_answers == move.answersBefore && nowMs - move.sentAtMs >= m_patienceMs &&
           nowMs - m_quietSinceMs >= m_patienceMs;
}

void AnswerLog::givenUp(const PendingMove &move, std::int64_t nowMs)
{
    if (overtaken(move))
        return;
    // Restarting the quiet time makes the next move wait a full doubled patience after this one.
    m_quietSinceMs = nowMs;
    m_patienceMs = std::min(m_patienceMs * 2, LongestPatienceMs);
}

} // namespace bimzel
