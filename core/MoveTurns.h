#pragma once

#include "Tunables.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bimzel {

// Which windows may send a move to the window manager now. The moves of all windows in flight together are
// capped, because it takes each in turn and the user's clicks, which it passes on, wait behind all of them; past
// the cap windows wait their turn in the order they came.
template <typename Window> class MoveTurns {
public:
    explicit MoveTurns(std::size_t cap = MaxMovesInFlight) : m_cap(cap) {}

    // The cap follows the window manager's pace.
    void setCap(std::size_t cap) { m_cap = cap; }

    // True when the window may send now, and then no longer waiting; otherwise it waits its turn. A window goes
    // ahead of those waiting while there is room for all of them as well: its tick must not wait for a later
    // turn that nobody needs.
    bool mayStart(const Window &window, std::size_t inFlight)
    {
        // Every tick of every moving window asks: one lookup.
        const auto waiting = m_turnOf.find(window);
        const std::size_t others = m_turnOf.size() - (waiting != m_turnOf.end() ? 1 : 0);
        if (inFlight + others < m_cap) {
            if (waiting != m_turnOf.end())
                m_turnOf.erase(waiting);
            return true;
        }
        wait(window);
        return false;
    }

    void wait(const Window &window)
    {
        if (m_turnOf.try_emplace(window, m_nextTurn).second)
            m_line.emplace_back(window, m_nextTurn++);
    }

    // Those whose turn has come, first come first, no longer waiting.
    std::vector<Window> due(std::size_t inFlight)
    {
        std::vector<Window> turn;
        while (inFlight + turn.size() < m_cap && !m_line.empty()) {
            auto [window, number] = std::move(m_line.front());
            m_line.pop_front();
            // Places left behind by windows that went ahead or were forgotten are passed over.
            const auto it = m_turnOf.find(window);
            if (it == m_turnOf.end() || it->second != number)
                continue;
            m_turnOf.erase(it);
            turn.push_back(std::move(window));
        }
        return turn;
    }

    void forget(const Window &window) { m_turnOf.erase(window); }
    bool anyWaiting() const { return !m_turnOf.empty(); }

private:
    std::size_t m_cap;
    std::deque<std::pair<Window, std::uint64_t>> m_line;
    std::unordered_map<Window, std::uint64_t> m_turnOf; // the windows waiting, each with its place in the line
    std::uint64_t m_nextTurn = 0;
};

} // namespace bimzel
