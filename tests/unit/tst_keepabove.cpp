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

QTEST_APPLESS_MAIN(TestKeepAbove)
#include "tst_keepabove.moc"
