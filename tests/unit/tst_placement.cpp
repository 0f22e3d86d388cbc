/*
 * Checks the helpers that place a new window: half-even rounding, a random integer between two
 * bounds, a random position for a window of a given extent, and a random direction. Each random
 * test uses a fixed seed and many draws. It checks every value against the expected range and
 * requires both ends of the range to appear.
 */
#include "Placement.h"

#include <QTest>
#include <set>

using bimzel::RandomSource;

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void randomBetween_data();
    void randomBetween();
    void position_data();
    void position();
    void allFourDirections();
};

void TestPlacement::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Ties go to the even neighbour, on both signs: 10.5 gives 10, 11.5 gives 12, -2.5 gives -2.
    QTest::newRow("10.5 down to even") << 10.5 << 10;
    QTest::newRow("11.5 up to even") << 11.5 << 12;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("below half") << 10.49 << 10;
    QTest::newRow("above half") << 10.51 << 11;
    // 1097.142857 - 150 = 947.142857, not a tie, so it rounds to 947.
    QTest::newRow("175 % edge") << 1097.142857 - 150 << 947;
}

void TestPlacement::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(bimzel::roundHalfEven(value), expected);
}

void TestPlacement::randomBetween_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    // The upper bound is excluded: 0 and 10 give 0 to 9. Reversed bounds give the same range, and
    // equal bounds give that value.
    QTest::newRow("normal") << 0 << 10 << 0 << 9;
    QTest::newRow("reversed") << 10 << 0 << 0 << 9;
    QTest::newRow("negative reversed") << -3 << -8 << -8 << -4;
    QTest::newRow("equal") << 7 << 7 << 7 << 7;
    QTest::newRow("adjacent") << 4 << 5 << 4 << 4;
    QTest::newRow("coin") << 0 << 2 << 0 << 1;
}

void TestPlacement::randomBetween()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    RandomSource random(12345);
    // Each extreme starts at the opposite end of the range, so matching lowest and highest
    // afterwards proves the draws reached both.
    int seenLowest = highest;
    int seenHighest = lowest;
    for (int i = 0; i < 2000; ++i) {
        const int value = bimzel::randomBetween(a, b, random);
        QVERIFY2(value >= lowest && value <= highest, qPrintable(QString::number(value)));
        seenLowest = std::min(seenLowest, value);
        seenHighest = std::max(seenHighest, value);
    }
    QCOMPARE(seenLowest, lowest);
    QCOMPARE(seenHighest, highest);
}

void TestPlacement::position_data()
{
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    // A 150-wide window on 1920 gets a left of 0 to 1769, keeping its right edge within the
    // desktop.
    QTest::newRow("full HD") << 0.f << 1920.f << 150 << 0 << 1769;
    QTest::newRow("exactly as wide as a window") << 0.f << 150.f << 150 << 0 << 0;
    // On a desktop narrower than the window, the range runs below the low edge: 100 - 150 = -50 up
    // to -1.
    QTest::newRow("narrower than a window") << 0.f << 100.f << 150 << -50 << -1;
    // The rows expect 10.5 to round down to 10, and 311.5 - 150 = 161.5 to round up to 162, with
    // 162 itself excluded.
    QTest::newRow("fractional edges to even") << 10.5f << 311.5f << 150 << 10 << 161;
    QTest::newRow("175 %") << 0.f << float(1920 / 1.75) << 150 << 0 << 946;
}

void TestPlacement::position()
{
    QFETCH(float, low);
    QFETCH(float, high);
    QFETCH(int, extent);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    RandomSource random(99);
    std::set<int> seen;
    // 20000 draws over at most 1770 values make reaching both ends a check of the bounds, not of
    // chance.
    for (int i = 0; i < 20000; ++i) {
        const int value = bimzel::randomPosition(low, high, extent, random);
        QVERIFY2(value >= lowest && value <= highest, qPrintable(QString::number(value)));
        seen.insert(value);
    }
    QCOMPARE(*seen.begin(), lowest);
    QCOMPARE(*seen.rbegin(), highest);
}

void TestPlacement::allFourDirections()
{
    RandomSource random(2024);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 100; ++i) {
        const int dirX = bimzel::randomDirection(random);
        const int dirY = bimzel::randomDirection(random);
        QVERIFY(dirX == 1 || dirX == -1);
        QVERIFY(dirY == 1 || dirY == -1);
        seen.insert({dirX, dirY});
    }
    // 100 draws of two signs must produce all four heading pairs.
    QCOMPARE(seen.size(), std::size_t(4));
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
