#include "TickPhase.h"

#include <QList>
#include <QTimer>

namespace TickPhase {
namespace {

// Holds the common phase. It beats with the windows' own timers, so its ticks cost no extra wake-ups.
class Metronome : public QObject {
public:
    static Metronome &instance()
    {
        static auto *metronome = new Metronome;
        return *metronome;
    }

    void enable(QTimer *timer)
    {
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

    void disable(QTimer *timer)
    {
        timer->stop();
        m_waiting.removeOne(timer);
    }

    bool waiting(const QTimer *timer) const { return m_waiting.contains(timer); }

private:
    Metronome()
    {
        m_beat.setTimerType(Qt::PreciseTimer);
        connect(&m_beat, &QTimer::timeout, this, [this] {
            for (QTimer *timer : std::exchange(m_waiting, {})) {
                disconnect(timer, &QObject::destroyed, this, &Metronome::forget);
                timer->start();
            }
        });
    }

    void forget(QObject *timer) { m_waiting.removeOne(static_cast<QTimer *>(timer)); }

    QTimer m_beat;
    QList<QTimer *> m_waiting;
};

} // namespace

void SetEnabled(QTimer *timer, bool enabled)
{
    if (enabled)
        Metronome::instance().enable(timer);
    else
        Metronome::instance().disable(timer);
}

bool Enabled(const QTimer *timer)
{
    return timer->isActive() || Metronome::instance().waiting(timer);
}

} // namespace TickPhase
