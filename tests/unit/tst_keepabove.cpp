#include "KeepAbove.h"

#include <QTest>

using bimzel::KeepAbove;

// When the program raises its windows itself: only on a change in the stack that another window made.
class TestKeepAbove : public QObject {
    Q_OBJECT
private slots:
    void needed();
    void raises_data();
    void raises();
    void ownPutBelow();
};

void TestKeepAbove::needed()
{
    QVERIFY(KeepAbove<int>::needed(false, false));
    QVERIFY(KeepAbove<int>::needed(true, false));
    QVERIFY(!KeepAbove<int>::needed(true, true));
}

void TestKeepAbove::raises_data()
{
    QTest::addColumn<bool>("counts");  // an ordinary window or a frame, not a menu
    QTest::addColumn<bool>("mapped");  // first mapped, standing on window 1
    QTest::addColumn<int>("standsOn"); // then configured, standing on this
    QTest::addColumn<bool>("raise");   // whether that configure raises the program's windows
    QTest::newRow("only moved") << true << true << 1 << false;
    QTest::newRow("restacked") << true << true << 2 << true;
    QTest::newRow("first seen when configured") << true << false << 1 << true;
    QTest::newRow("a menu restacked") << false << true << 2 << false;
}

void TestKeepAbove::raises()
{
    QFETCH(bool, counts);
    QFETCH(bool, mapped);
    QFETCH(int, standsOn);
    QFETCH(bool, raise);
    KeepAbove<int> keep;
    if (mapped) {
        QCOMPARE(keep.mapped(7, counts), counts);
        keep.configured(7, 1, counts);
    }
    QCOMPARE(keep.configured(7, standsOn, counts), raise);
    keep.gone(7);
    QVERIFY(!keep.counts(7));
}

// A manager that restacks everything its own way puts the program's window below another's: raised once, and
// then at rest, whatever order its own windows come in.
void TestKeepAbove::ownPutBelow()
{
    KeepAbove<int> keep;
    QVERIFY(keep.ownConfigured(1, 10, false));  // first seen, on another's window
    QVERIFY(!keep.ownConfigured(1, 10, false)); // raised: where it stood
    QVERIFY(!keep.ownConfigured(1, 2, true));   // on another of its own
    QVERIFY(keep.ownConfigured(1, 11, false));  // put below another's window
}

QTEST_APPLESS_MAIN(TestKeepAbove)
#include "tst_keepabove.moc"
