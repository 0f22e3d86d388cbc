/*
 * The first timer switched on starts at once and sets the beat's interval. Timers switched on
 * later wait in a list and start together on the beat's next timeout, so their ticks share its
 * phase.
 */
#include "Metronome.h"

#include <utility>

void Metronome::setEnabled(QTimer *timer, bool enabled)
{
    if (enabled)
        instance().enable(timer);
    else
        instance().disable(timer);
}

Metronome &Metronome::instance()
{
    static auto *metronome = new Metronome;
    return *metronome;
}

Metronome::Metronome()
{
    m_beat.setTimerType(Qt::PreciseTimer);
    connect(&m_beat, &QTimer::timeout, this, [this] {
        // std::exchange empties the list before any timer starts, so the next beat begins with
        // none waiting; each timer's destroyed connection is dropped, as a started timer needs no
        // forgetting.
        for (QObject *timer : std::exchange(m_waiting, {})) {
            disconnect(timer, &QObject::destroyed, this, &Metronome::forget);
            static_cast<QTimer *>(timer)->start();
        }
    });
}

void Metronome::enable(QTimer *timer)
{
    // A running or already waiting timer is left alone, so switching it on twice adds nothing.
    if (timer->isActive() || m_waiting.contains(timer))
        return;
    if (!m_beat.isActive()) {
        m_beat.start(timer->interval());
        timer->start();
        return;
    }
    m_waiting.append(timer);
    // A window closed before the next beat must not be started.
    connect(timer, &QObject::destroyed, this, &Metronome::forget, Qt::UniqueConnection);
}

void Metronome::disable(QTimer *timer)
{
    // A timer is both stopped and taken off the list, so one switched off before the beat is not
    // started by it.
    timer->stop();
    m_waiting.removeOne(timer);
}

void Metronome::forget(QObject *timer)
{
    m_waiting.removeOne(timer);
}
