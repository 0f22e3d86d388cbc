#pragma once

#include "FormLogic.h"

#include <cstdint>
#include <cstdlib>

namespace bimzel {

// Tells the second press of a double-click from a plain press, as desktops do: the same button again, sooner than
// the interval and no further than the distance from the first. The press after a double-click starts over, so a
// triple click is a double-click and a press. Every window layer feeds it every press, with the platform's interval
// and distance, so that one rule holds everywhere.
class DoubleClick {
public:
    DoubleClick(std::uint32_t intervalMs, int distance) : m_intervalMs(intervalMs), m_distance(distance) {}

    // `timeMs` is the display server's clock, which wraps around; `at` is in any one unit.
    bool isSecondPress(MouseButton button, Point at, std::uint32_t timeMs)
    {
        const bool second = m_first.armed && m_first.button == button &&
                            std::uint32_t(timeMs - m_first.timeMs) < m_intervalMs &&
                            std::abs(at.x - m_first.at.x) <= m_distance && std::abs(at.y - m_first.at.y) <= m_distance;
        m_first = second ? First{} : First{true, button, at, timeMs};
        return second;
    }

    // The pointer moved with a button held: gone further than the distance, the next press starts over, so a drag
    // and a quick click after it are not a double-click.
    void moved(Point at)
    {
        if (std::abs(at.x - m_first.at.x) > m_distance || std::abs(at.y - m_first.at.y) > m_distance)
            m_first = First{};
    }

private:
    struct First {
        bool armed = false;
        MouseButton button = MouseButton::Left;
        Point at;
        std::uint32_t timeMs = 0;
    };
    std::uint32_t m_intervalMs;
    int m_distance;
    First m_first;
};

} // namespace bimzel
