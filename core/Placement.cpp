/*
 * Draws a new window's start coordinate and heading from one generator per run, rounding the
 * desktop's float edges to whole units before drawing.
 */
#include "Placement.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace bimzel {

RandomSource &processRandomSource()
{
    static RandomSource source(
        static_cast<RandomSource::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return source;
}

int roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which nothing in this program changes from to-nearest-even.
    const double rounded = std::nearbyint(value);
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Clamped before the cast, since converting a double outside int's range to int is undefined.
    return static_cast<int>(std::clamp(rounded, lowest, highest));
}

int randomBetween(int a, int b, RandomSource &random)
{
    if (a == b)
        return a;
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    // The distribution includes both of its bounds, so hi - 1 keeps the larger one out:
    // randomBetween(0, 2) draws 0 or 1.
    return std::uniform_int_distribution<int>(lo, hi - 1)(random);
}

int randomDirection(RandomSource &random)
{
    return randomBetween(0, 2, random) == 0 ? -1 : 1;
}

int randomPosition(float lowEdge, float highEdge, int extent, RandomSource &random)
{
    // Example: edges 0 and 1920 with extent 150 draw from 0 to 1769, so the window's far edge
    // stays inside.
    return randomBetween(roundHalfEven(lowEdge), roundHalfEven(double(highEdge) - extent), random);
}

} // namespace bimzel
