#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

// Switches window timers on in step with each other, so that all windows' ticks fall due together and the
// program wakes once per tick for all of them rather than once per window. A timer switched on starts with the
// next common beat. It beats with the windows' own timers, so its ticks cost no extra wake-ups.
class Metronome : public QObject {
public:
    static void setEnabled(QTimer *timer, bool enabled);

private:
    static Metronome &instance();
    Metronome();
    void enable(QTimer *timer);
    void disable(QTimer *timer);
    void forget(QObject *timer);

    QTimer m_beat;
    // As plain objects: one may be in the middle of its destruction when it is forgotten.
    QList<QObject *> m_waiting;
};
