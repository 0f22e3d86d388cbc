#pragma once

#include "Pace.h"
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
        if (const auto mapped = std::erase_if(m_untaken, [&](const Window &window) { return taken(window); })) {
            m_pace.learn(double(std::max<std::int64_t>(nowMs - m_progressMs, 0)) / double(mapped));
            m_progressMs = nowMs;
        }
        // Given up only when the manager has taken none for a while: one that is merely slow, at thousands of
        // windows, is still taking them, and the cap must keep holding the rest back from its queue.
        if (nowMs - m_progressMs >= ShowGiveUpMs)
            m_untaken.clear();
        std::vector<Window> shown;
        while (!m_waiting.empty() && m_untaken.size() < cap()) {
            if (m_untaken.empty())
                m_progressMs = nowMs;
            shown.push_back(m_waiting.front());
            m_untaken.push_back(std::move(m_waiting.front()));
            m_waiting.pop_front();
        }
        return shown;
    }

    // True while as many windows wait as may be shown at once: they are due now, not once the rest of a long burst
    // has been made.
    bool batchWaiting() const { return m_waiting.size() >= MaxUntakenShows; }

    bool idle() const { return m_waiting.empty() && m_untaken.empty(); }

    // True while windows wait to be shown: the windows already up hold still meanwhile, from where they are.
    // Their moves would share the window manager's and the X server's time with the maps, every one of them
    // costlier with every window up, and the burst would take that much longer to come up (at thousands of
    // windows, twice as long).
    bool holdsMoves() const { return !m_waiting.empty(); }

private:
    // As many as the manager maps in a while, so that a click behind them waits about that long. Until its pace
    // is known, a full batch: the windows of a burst of a few hundred all reach it at once.
    std::size_t cap() const { return m_pace.fits(ShowQueueMs, MinUntakenShows, MaxUntakenShows); }

    std::deque<Window> m_waiting;
    std::vector<Window> m_untaken;
    std::int64_t m_progressMs = 0;  // the last window taken, or the first shown since all were
    Pace m_pace{ShowPaceSmoothing}; // how long the manager takes a window: it slows down with every window it has
};

} // namespace bimzel
