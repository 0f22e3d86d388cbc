#include "AnswerLog.h"

#include <algorithm>

namespace bimzel {

PendingMove AnswerLog::send(std::int64_t nowMs)
{
    return {++m_sent, m_answers, nowMs};
}

void AnswerLog::answer(std::uint64_t number, std::int64_t nowMs)
{
    ++m_answers;
    m_answeredUpTo = std::max(m_answeredUpTo, number);
    m_quietSinceMs = nowMs;
    m_patienceMs = FirstPatienceMs;
}

bool AnswerLog::lost(const PendingMove &move, std::int64_t nowMs) const
{
    if (overtaken(move))
        return nowMs - move.sentAtMs >= OvertakenAfterMs;
    return m_answers == move.answersBefore && nowMs - move.sentAtMs >= m_patienceMs &&
           nowMs - m_quietSinceMs >= m_patienceMs;
}

void AnswerLog::givenUp(const PendingMove &move, std::int64_t nowMs)
{
    if (overtaken(move))
        return;
    m_quietSinceMs = nowMs;
    m_patienceMs = std::min(m_patienceMs * 2, LongestPatienceMs);
}

} // namespace bimzel
