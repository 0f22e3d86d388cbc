#include "ShowFlow.h"

#include <QTest>
#include <numeric>
#include <set>

using Flow = bimzel::ShowFlow<int>;

// Windows shown as fast as the window manager maps them: at once while it keeps up, a few at a time in a burst.
class TestShowFlow : public QObject {
    Q_OBJECT
private slots:
    void oneWindowIsShownAtOnce();
    void burstIsShownAsWindowsAreMapped();
    void slowManagerGetsFewAtATime();
    void fullBatchIsDueAtOnce();
};

static std::vector<int> Range(int from, int to)
{
    std::vector<int> windows(to - from);
    std::iota(windows.begin(), windows.end(), from);
    return windows;
}

void TestShowFlow::oneWindowIsShownAtOnce()
{
    Flow flow;
    flow.add(7);
    QCOMPARE(flow.next(0, [](int) { return false; }), std::vector<int>{7});
    QVERIFY(!flow.holdsMoves());
    QVERIFY(!flow.idle());
    QCOMPARE(flow.next(10, [](int) { return true; }), std::vector<int>{});
    QVERIFY(flow.idle());
}

void TestShowFlow::burstIsShownAsWindowsAreMapped()
{
    constexpr int Untaken = int(bimzel::MaxUntakenShows);
    constexpr int Burst = 2 * Untaken + 40;
    Flow flow;
    for (int window = 0; window < Burst; ++window)
        flow.add(window);
    std::set<int> mapped;
    auto taken = [&](int window) { return mapped.contains(window); };

    QCOMPARE(flow.next(0, taken), Range(0, Untaken));
    QVERIFY(flow.holdsMoves());
    QCOMPARE(flow.next(5, taken), std::vector<int>{});
    // Five mapped at once: five more, in the order they came.
    mapped.insert({0, 1, 2, 3, 4});
    QCOMPARE(flow.next(1, taken), Range(Untaken, Untaken + 5));
    // Windows the manager never maps are given up once it has mapped none for a while, and no longer hold up
    // the rest.
    const std::int64_t quiet = 1 + bimzel::ShowGiveUpMs;
    QCOMPARE(flow.next(quiet - 1, taken), std::vector<int>{});
    QCOMPARE(flow.next(quiet, taken), Range(Untaken + 5, 2 * Untaken + 5));
    for (int window = 0; window < Burst; ++window)
        mapped.insert(window);
    QCOMPARE(flow.next(quiet + 10, taken), Range(2 * Untaken + 5, Burst));
    // All shown: the windows move again while the last are being mapped.
    QVERIFY(!flow.holdsMoves());
    QVERIFY(!flow.idle());
    QCOMPARE(flow.next(quiet + 20, taken), std::vector<int>{});
    QVERIFY(flow.idle());
}

void TestShowFlow::slowManagerGetsFewAtATime()
{
    // A manager with thousands of windows already, taking one every 25 ms: far sooner than it would be given up
    // on, and far slower than a batch should wait for.
    constexpr std::int64_t Pace = 25;
    constexpr int Burst = 3000;
    Flow flow;
    for (int window = 0; window < Burst; ++window)
        flow.add(window);
    std::set<int> mapped;
    auto taken = [&](int window) { return mapped.contains(window); };
    int shown = int(flow.next(0, taken).size());
    QCOMPARE(shown, int(bimzel::MaxUntakenShows));
    for (int window = 0; window < 1000; ++window) {
        mapped.insert(window);
        const std::vector<int> more = flow.next((window + 1) * Pace, taken);
        // Always in the order they came: none given up.
        QCOMPARE(more, Range(shown, shown + int(more.size())));
        shown += int(more.size());
    }
    // Once its pace is known, only as many wait as it takes in the while a click may wait behind them.
    QCOMPARE(shown - 1000, int(bimzel::ShowQueueMs / Pace));
}

void TestShowFlow::fullBatchIsDueAtOnce()
{
    Flow flow;
    for (int window = 0; window + 1 < int(bimzel::MaxUntakenShows); ++window)
        flow.add(window);
    QVERIFY(!flow.batchWaiting());
    flow.add(-1);
    QVERIFY(flow.batchWaiting());
    QCOMPARE(flow.next(0, [](int) { return false; }).size(), bimzel::MaxUntakenShows);
    QVERIFY(!flow.batchWaiting());
}

QTEST_APPLESS_MAIN(TestShowFlow)
#include "tst_showflow.moc"
