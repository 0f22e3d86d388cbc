#pragma once

#include <random>

// Where and which way a new window starts. The generator is passed in so that a test can seed it.

namespace bimzel {

using RandomSource = std::mt19937;

// Seeded once per run from a high-resolution clock, so two runs draw differently.
RandomSource &processRandomSource();

// Nearest whole number, halves to the even neighbour.
int roundHalfEven(double value);

// Uniform from the smaller bound up to, not including, the larger one; a itself when a == b.
int randomBetween(int a, int b, RandomSource &random);

// -1 or +1 with equal chance.
int randomDirection(RandomSource &random);

// A start coordinate that keeps a window of the given extent on the desktop along one axis.
int randomPosition(float lowEdge, float highEdge, int extent, RandomSource &random);

} // namespace bimzel
