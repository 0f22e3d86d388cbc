#include "MoveFlight.h"

#include <algorithm>

namespace bimzel {

void MoveFlight::step(Point to)
{
    m_newest = to;
    ++m_ticksAhead;
}

Point MoveFlight::send()
{
    if (m_inFlight && m_superseded.size() < MaxSupersededMoves)
        m_superseded.push_back(m_sent);
    m_sent = m_newest;
    m_ticksSent = m_ticksAhead;
    m_inFlight = true;
    return m_sent;
}

MoveFlight::Answer MoveFlight::answered(Point at)
{
    if (m_inFlight && at == m_sent) {
        const bool held = !mayStep();
        m_inFlight = false;
        m_superseded.clear();
        m_answered = at;
        m_ticksAhead -= m_ticksSent;
        m_ticksSent = 0;
        // Held back all that while, it met a stall: it goes on from where it stands, not from where its held
        // ticks would have taken it.
        if (held) {
            m_newest = at;
            m_ticksAhead = 0;
        }
        return Answer::ThisMove;
    }
    if (m_inFlight) {
        const auto earlier = std::find(m_superseded.begin(), m_superseded.end(), at);
        if (earlier != m_superseded.end()) {
            m_superseded.erase(earlier);
            return Answer::Earlier;
        }
    }
    if (at == m_answered)
        return Answer::Repeat;
    *this = MoveFlight(at);
    return Answer::Other;
}

} // namespace bimzel
