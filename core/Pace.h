#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace bimzel {

// How long the window manager takes over one thing lately (a map, a move), and so how many of them it gets through
// in a while: what may be queued at it, since a click passed on by it waits behind all of them.
class Pace {
public:
    // Each new sample counts for 1/`smoothing`: answers that come in bursts average out.
    explicit Pace(int smoothing) : m_smoothing(smoothing) {}

    void learn(double msEach) { m_msEach = m_msEach > 0 ? m_msEach + (msEach - m_msEach) / m_smoothing : msEach; }

    // As many as it gets through in `whileMs`, between `least` and `most`; the most while nothing took it any time.
    std::size_t fits(std::int64_t whileMs, std::size_t least, std::size_t most) const
    {
        if (m_msEach <= 0)
            return most;
        const double fits = double(whileMs) / m_msEach;
        return fits >= double(most) ? most : std::max(std::size_t(fits), least);
    }

private:
    double m_smoothing;
    double m_msEach = 0;
};

} // namespace bimzel
