#include "MoveTurns.h"

#include <QTest>

using Turns = bimzel::MoveTurns<int>;
using Windows = std::vector<int>;

// Which windows send their moves now and which wait their turn, with the moves in flight capped at four.
class TestMoveTurns : public QObject {
    Q_OBJECT
private slots:
    void goesAtOnceWhileThereIsRoomForAll_data();
    void goesAtOnceWhileThereIsRoomForAll();
    void pastTheCapTurnsComeInOrder();
    void placesLeftBehindArePassedOver();
};

void TestMoveTurns::goesAtOnceWhileThereIsRoomForAll_data()
{
    QTest::addColumn<Windows>("waiting");
    QTest::addColumn<int>("inFlight");
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("goes");
    QTest::addColumn<Windows>("dueAfter");

    QTest::newRow("none waiting") << Windows{} << 0 << 7 << true << Windows{};
    // An answered window waiting for the next turn must not hold back another's tick.
    QTest::newRow("room for those waiting too") << Windows{1, 2} << 1 << 7 << true << Windows{1, 2};
    QTest::newRow("its own tick comes before its turn") << Windows{1, 7} << 0 << 7 << true << Windows{1};
    QTest::newRow("no room for those waiting too") << Windows{1, 2} << 2 << 7 << false << Windows{1, 2};
    QTest::newRow("at the cap") << Windows{} << 4 << 7 << false << Windows{};
}

void TestMoveTurns::goesAtOnceWhileThereIsRoomForAll()
{
    QFETCH(Windows, waiting);
    QFETCH(int, inFlight);
    QFETCH(int, window);
    QFETCH(bool, goes);
    QFETCH(Windows, dueAfter);

    Turns turns(4);
    for (int w : waiting)
        turns.wait(w);
    QCOMPARE(turns.mayStart(window, inFlight), goes);
    if (goes)
        ++inFlight;
    QCOMPARE(turns.due(std::size_t(inFlight)), dueAfter);
    // One that could not go has its turn once those in flight are answered.
    QCOMPARE(turns.due(0), goes ? Windows{} : Windows{window});
    QVERIFY(!turns.anyWaiting());
}

void TestMoveTurns::pastTheCapTurnsComeInOrder()
{
    Turns turns(4);
    for (int window : {5, 6, 7})
        QVERIFY(!turns.mayStart(window, 4));
    turns.wait(5); // already waiting: keeps its place
    QCOMPARE(turns.due(2), (Windows{5, 6}));
    turns.wait(5);
    QCOMPARE(turns.due(0), (Windows{7, 5}));
}

void TestMoveTurns::placesLeftBehindArePassedOver()
{
    Turns turns(4);
    for (int window : {1, 2, 3})
        turns.wait(window);
    turns.forget(2);
    QVERIFY(turns.mayStart(1, 0));
    // Waiting again after going ahead: at the end of the line, not at its old place.
    turns.wait(1);
    QCOMPARE(turns.due(0), (Windows{3, 1}));
    QVERIFY(!turns.anyWaiting());
}

QTEST_APPLESS_MAIN(TestMoveTurns)
#include "tst_moveturns.moc"
