#pragma once

#include "Tunables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace bimzel {

// Which windows to show when: a batch at a time, each once the window manager has taken on (mapped) the one
// before. A burst of thousands of windows would otherwise sit in the manager's queue, and the user's clicks,
// which it passes on in turn, would wait behind all of them. Not one window as each earlier one is taken: the
// toolkit waits on the server a few times for each window it makes, and while the manager takes a window on, it
// holds the server; windows made then are made at the pace it takes them, and it ends up waiting for them.
template <typename Window> class ShowFlow {
public:
    void add(Window window) { m_waiting.push_back(std::move(window)); }

    // The windows to show now, in the order added; `taken` tells which of those shown before are mapped.
    template <typename Taken> std::vector<Window> next(std::int64_t nowMs, Taken taken)
    {
        std::erase_if(m_untaken,
                      [&](const Untaken &u) { return taken(u.window) || nowMs - u.shownAtMs >= ShowGiveUpMs; });
        std::vector<Window> shown;
        if (!m_untaken.empty())
            return shown;
        while (!m_waiting.empty() && shown.size() < MaxUntakenShows) {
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
