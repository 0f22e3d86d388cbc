#pragma once

#include "Tunables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace bimzel {

// Which windows to show when: a few at a time, each once the window manager has taken on (mapped) those shown
// before it. A burst of thousands of windows would otherwise sit in the manager's queue, and the user's clicks,
// which it passes on in turn, would wait behind all of them.
template <typename Window> class ShowFlow {
public:
    void add(Window window) { m_waiting.push_back(std::move(window)); }

    // The windows to show now, in the order added; `taken` tells which of those shown before are mapped.
    template <typename Taken> std::vector<Window> next(std::int64_t nowMs, Taken taken)
    {
        std::erase_if(m_untaken,
                      [&](const Untaken &u) { return taken(u.window) || nowMs - u.shownAtMs >= ShowGiveUpMs; });
        std::vector<Window> shown;
        while (!m_waiting.empty() && m_untaken.size() < MaxUntakenShows) {
            shown.push_back(m_waiting.front());
            m_untaken.push_back({std::move(m_waiting.front()), nowMs});
            m_waiting.pop_front();
        }
        return shown;
    }

    // True while as many windows wait as may be shown at once: they are due now, not once the rest of a long burst
    // has been made.
    bool batchWaiting() const { return m_waiting.size() >= MaxUntakenShows; }

    bool idle() const { return m_waiting.empty() && m_untaken.empty(); }

private:
    struct Untaken {
        Window window;
        std::int64_t shownAtMs;
    };
    std::deque<Window> m_waiting;
    std::vector<Untaken> m_untaken;
};

} // namespace bimzel
