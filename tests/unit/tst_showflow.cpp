#include "ShowFlow.h"

#include <QTest>
#include <numeric>
#include <set>

using Flow = bimzel::ShowFlow<int>;

// Windows shown as fast as the window manager maps them: at once while it keeps up, a batch at a time in a burst.
class TestShowFlow : public QObject {
    Q_OBJECT
private slots:
    void oneWindowIsShownAtOnce();
    void burstIsShownAsWindowsAreMapped();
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
    QVERIFY(!flow.idle());
    QCOMPARE(flow.next(10, [](int) { return true; }), std::vector<int>{});
    QVERIFY(flow.idle());
}

void TestShowFlow::burstIsShownAsWindowsAreMapped()
{
    constexpr int Batch = int(bimzel::MaxUntakenShows);
    constexpr int Burst = 2 * Batch + 40;
    Flow flow;
    for (int window = 0; window < Burst; ++window)
        flow.add(window);
    std::set<int> mapped;
    auto taken = [&](int window) { return mapped.contains(window); };

    QCOMPARE(flow.next(0, taken), Range(0, Batch));
    QCOMPARE(flow.next(5, taken), std::vector<int>{});
    // Part of a batch mapped: the next waits for the rest, so that it is made while the manager is idle.
    for (int window = 0; window + 1 < Batch; ++window)
        mapped.insert(window);
    QCOMPARE(flow.next(10, taken), std::vector<int>{});
    mapped.insert(Batch - 1);
    QCOMPARE(flow.next(20, taken), Range(Batch, 2 * Batch));
    // Windows the manager never maps are given up in time and no longer hold up the rest.
    QCOMPARE(flow.next(20 + bimzel::ShowGiveUpMs - 1, taken), std::vector<int>{});
    QCOMPARE(flow.next(20 + bimzel::ShowGiveUpMs, taken), Range(2 * Batch, Burst));
    for (int window = 0; window < Burst; ++window)
        mapped.insert(window);
    QVERIFY(!flow.idle());
    QCOMPARE(flow.next(30 + bimzel::ShowGiveUpMs, taken), std::vector<int>{});
    QVERIFY(flow.idle());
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
