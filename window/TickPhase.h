#pragma once

class QTimer;

// Switches window timers on in step with each other, so that all windows' ticks fall due together and the
// program wakes once per tick for all of them rather than once per window. A timer switched on starts with the
// next common beat.
namespace TickPhase {

void SetEnabled(QTimer *timer, bool enabled);
bool Enabled(const QTimer *timer);

} // namespace TickPhase
