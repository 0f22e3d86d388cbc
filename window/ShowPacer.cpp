#include "ShowPacer.h"

#include "PictureWindow.h"
#include "ShowFlow.h"
#include "Tunables.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace {

class Pacer {
public:
    static Pacer &instance()
    {
        static auto *pacer = new Pacer;
        return *pacer;
    }

    void show(ShowPacer::Window *window, QObject *lifetime, bool activate)
    {
        m_flow.add({window, lifetime, activate});
        // A burst is shown on the next turn of the event loop, once all of it has come; a full batch at once, or
        // the first of thousands of windows would wait for all of them to come.
        if (m_flow.batchWaiting()) {
            advance();
        } else if (!m_advancePending) {
            m_advancePending = true;
            QTimer::singleShot(0, [this] {
                m_advancePending = false;
                advance();
            });
        }
    }

    void showNow() { advance(); }
    bool holdsMoves() const { return m_flow.holdsMoves(); }

private:
    struct Entry {
        ShowPacer::Window *window;
        QPointer<QObject> alive;
        bool activate;
    };

    Pacer()
    {
        m_clock.start();
        m_timer.setInterval(bimzel::TickMilliseconds);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { advance(); });
    }

    // Mapped by the window manager, or closed meanwhile: either way no longer waited for.
    static bool taken(const Entry &entry) { return !entry.alive || entry.window->mappedOrHidden(); }

    void advance()
    {
        const std::vector<Entry> due = m_flow.next(m_clock.elapsed(), taken);
        // Every window due is made before any is mapped: where the toolkit makes them, it waits on the server a few
        // times for each, and once the window manager is taking windows on, each wait lasts while it holds the
        // server for one.
        for (const Entry &entry : due) {
            if (entry.alive)
                entry.window->makeWindow();
        }
        for (const Entry &entry : due) {
            if (entry.alive)
                entry.window->showWindow(entry.activate);
        }
        // Now, not once the event loop comes round: the window manager can start on them meanwhile.
        if (!due.empty())
            x11::PictureWindow::flush();
        if (m_flow.idle())
            m_timer.stop();
        else if (!m_timer.isActive())
            m_timer.start();
    }

    bimzel::ShowFlow<Entry> m_flow;
    QElapsedTimer m_clock;
    QTimer m_timer;
    bool m_advancePending = false;
};

} // namespace

void ShowPacer::show(Window *window, QObject *lifetime, bool activate)
{
    Pacer::instance().show(window, lifetime, activate);
}

void ShowPacer::showNow()
{
    Pacer::instance().showNow();
}

bool ShowPacer::holdsMoves()
{
    return Pacer::instance().holdsMoves();
}
