#include "AnswerLog.h"

#include <QTest>
#include <algorithm>
#include <vector>

using bimzel::AnswerLog;
using bimzel::PendingMove;

// When a window's unanswered move is given up and sent again: only when it is really lost, never because the
// window manager is slow.
class TestAnswerLog : public QObject {
    Q_OBJECT
private slots:
    void lost_data();
    void lost();
    void silentManager_data();
    void silentManager();
    void movesCap_data();
    void movesCap();
    void paceRecovers();
};

void TestAnswerLog::lost_data()
{
    QTest::addColumn<int>("answered"); // which of three requests sent at 0 ms is answered: none, 1, or 3
    QTest::addColumn<qint64>("answeredAtMs");
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<bool>("lost");
    // The move asked about is request 2.
    QTest::newRow("just sent") << 0 << qint64(0) << qint64(0) << false;
    QTest::newRow("overtaken") << 3 << qint64(100) << qint64(300) << true;
    QTest::newRow("overtaken a moment ago") << 3 << qint64(100) << qint64(100) << false;
    QTest::newRow("manager catching up: no resend however long") << 1 << qint64(59000) << qint64(60000) << false;
    QTest::newRow("nobody answered, within patience") << 0 << qint64(0) << qint64(999) << false;
    QTest::newRow("nobody answered, patience over") << 0 << qint64(0) << qint64(1000) << true;
}

void TestAnswerLog::lost()
{
    QFETCH(int, answered);
    QFETCH(qint64, answeredAtMs);
    QFETCH(qint64, nowMs);
    QFETCH(bool, lost);
    AnswerLog log;
    const PendingMove earlier = log.send(0);
    const PendingMove move = log.send(0);
    const PendingMove later = log.send(0);
    if (answered)
        log.answer(answered == 1 ? earlier.number : later.number, answeredAtMs);
    QCOMPARE(log.lost(move, nowMs), lost);
}

// 512 windows with a move in flight each while the window manager answers nobody for 200 s, as when it maps
// thousands of windows. Every window asks each tick whether its move is lost.
void TestAnswerLog::silentManager_data()
{
    QTest::addColumn<bool>("replaced");
    // Busy: it then answers every request in the order sent. Replaced: the requests sent to the old manager are
    // gone, and the new one answers what reaches it.
    QTest::newRow("busy manager") << false;
    QTest::newRow("replaced manager") << true;
}

void TestAnswerLog::silentManager()
{
    QFETCH(bool, replaced);
    constexpr std::int64_t TickMs = 10;
    constexpr std::int64_t SilentMs = 200000;
    AnswerLog log;
    std::vector<PendingMove> windows;
    std::vector<std::vector<PendingMove>> sentByWindow(512);
    for (auto &sent : sentByWindow)
        sent.push_back(windows.emplace_back(log.send(0)));

    int sentAgain = 0;
    std::int64_t now = 0;
    for (; now <= SilentMs; now += TickMs) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (log.lost(windows[i], now)) {
                log.givenUp(windows[i], now);
                sentByWindow[i].push_back(windows[i] = log.send(now));
                ++sentAgain;
            }
        }
    }
    // One move at a time asks, each after twice the wait (up to 16 s): not one per window every few seconds,
    // which would leave the manager thousands of moves to work through before the user's next click.
    QVERIFY(sentAgain > 0);
    QVERIFY2(sentAgain <= 16, qPrintable(QString::number(sentAgain)));

    // The manager answers. Whatever it had in its queue, every window's newest request ends up answered, and
    // no window sends more than once again.
    std::vector<std::pair<std::uint64_t, std::size_t>> queue; // request number, window
    for (std::size_t i = 0; i < windows.size(); ++i)
        for (const PendingMove &sent : sentByWindow[i])
            if (!replaced || sent.sentAtMs > 0)
                queue.emplace_back(sent.number, i);
    std::sort(queue.begin(), queue.end());
    std::vector<bool> answered(windows.size(), false);
    for (auto [number, window] : queue) {
        log.answer(number, now);
        answered[window] = answered[window] || number == windows[window].number;
    }
    now += bimzel::OvertakenAfterMs;
    int sentAfter = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (!answered[i] && log.lost(windows[i], now)) {
            windows[i] = log.send(now);
            answered[i] = true;
            ++sentAfter;
        }
    }
    QVERIFY(std::all_of(answered.begin(), answered.end(), [](bool a) { return a; }));
    const auto probed =
        std::count_if(sentByWindow.begin(), sentByWindow.end(), [](const auto &s) { return s.size() > 1; });
    QCOMPARE(sentAfter, replaced ? int(windows.size() - probed) : 0);
}

// The moves in flight follow the manager's pace, learnt from the answers: each waited for those ahead of it.
void TestAnswerLog::movesCap_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("ahead");
    QTest::addColumn<qint64>("waitedMs");
    QTest::addColumn<int>("cap");
    QTest::newRow("pace unknown") << 0 << 0 << qint64(0) << bimzel::MaxMovesInFlight;
    QTest::newRow("quick manager, read a tick late") << 200 << 0 << qint64(10) << bimzel::MaxMovesInFlight;
    QTest::newRow("quick manager, hundreds ahead") << 200 << 500 << qint64(40) << bimzel::MaxMovesInFlight;
    QTest::newRow("a tenth of a second a move") << 200 << 19 << qint64(2000) << int(bimzel::MoveQueueMs / 100);
    QTest::newRow("busy for a minute") << 200 << 7 << qint64(60000) << bimzel::MinMovesInFlight;
}

void TestAnswerLog::movesCap()
{
    QFETCH(int, answers);
    QFETCH(int, ahead);
    QFETCH(qint64, waitedMs);
    QFETCH(int, cap);
    AnswerLog log;
    std::int64_t now = 0;
    for (int i = 0; i < answers; ++i, now += waitedMs)
        log.answer(log.send(now, std::size_t(ahead)), now + waitedMs);
    QCOMPARE(log.movesCap(), std::size_t(cap));
}

void TestAnswerLog::paceRecovers()
{
    // Busy mapping a burst for a while, then quick again: the cap is back to the most within a few hundred
    // answers, well under a second of them.
    AnswerLog log;
    std::int64_t now = 0;
    for (int i = 0; i < 50; ++i, now += 8000)
        log.answer(log.send(now, 7), now + 8000);
    QCOMPARE(log.movesCap(), std::size_t(bimzel::MinMovesInFlight));
    int answers = 0;
    while (log.movesCap() < std::size_t(bimzel::MaxMovesInFlight) && answers < 1000) {
        log.answer(log.send(now, std::size_t(log.movesCap()) - 1), now + 10);
        now += 10;
        ++answers;
    }
    QVERIFY2(answers < 200, qPrintable(QString::number(answers)));
}

QTEST_APPLESS_MAIN(TestAnswerLog)
#include "tst_answerlog.moc"
