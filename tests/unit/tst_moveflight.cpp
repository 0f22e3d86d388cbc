#include "MoveFlight.h"
#include "Tunables.h"

#include <QTest>
#include <algorithm>
#include <cstdint>

using bimzel::MoveFlight;
using bimzel::Point;
using Answer = MoveFlight::Answer;

Q_DECLARE_METATYPE(Answer)

// A window's moves against a window manager that takes its time: the speed on the screen is the speed of the
// steps, and a stall ends without a jump.
class TestMoveFlight : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void slowManager_data();
    void slowManager();
};

void TestMoveFlight::answers_data()
{
    QTest::addColumn<Point>("told");     // after moves to (5, 5), answered, and (10, 10), in flight
    QTest::addColumn<bool>("sentAgain"); // (10, 10) counted as lost and (15, 15) sent since
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Point>("newest");
    QTest::newRow("this move") << Point{10, 10} << false << Answer::ThisMove << Point{10, 10};
    QTest::newRow("the last answer told again") << Point{5, 5} << false << Answer::Repeat << Point{10, 10};
    QTest::newRow("the request sent again, answered late") << Point{10, 10} << true << Answer::Earlier << Point{15, 15};
    QTest::newRow("the newest sent again, answered") << Point{15, 15} << true << Answer::ThisMove << Point{15, 15};
    QTest::newRow("moved by someone else") << Point{300, 7} << false << Answer::Other << Point{300, 7};
}

void TestMoveFlight::answers()
{
    QFETCH(Point, told);
    QFETCH(bool, sentAgain);
    QFETCH(Answer, answer);
    QFETCH(Point, newest);
    MoveFlight flight({0, 0});
    flight.step({5, 5});
    flight.answered(flight.send());
    flight.step({10, 10});
    flight.send();
    if (sentAgain) {
        flight.step({15, 15});
        flight.send();
    }
    QCOMPARE(flight.answered(told), answer);
    QCOMPARE(flight.newest(), newest);
}

// One window ticking every 10 ms, heading right and down, against a manager that answers each move after
// `answerMs`, and holds one move for `stallMs` a second in. The program reads the answers at each tick, steps,
// and sends its newest place when nothing is in flight.
void TestMoveFlight::slowManager_data()
{
    QTest::addColumn<int>("answerMs");
    QTest::addColumn<bool>("toldTwice"); // each answer comes as a real and a synthetic notice
    QTest::addColumn<int>("stallMs");
    QTest::newRow("15 ms") << 15 << false << 0;
    QTest::newRow("15 ms, each answer told twice") << 15 << true << 0;
    QTest::newRow("40 ms, each answer told twice") << 40 << true << 0;
    QTest::newRow("quick, a stall of 3 s") << 1 << true << 3000;
    QTest::newRow("15 ms, a stall of 3 s") << 15 << true << 3000;
}

void TestMoveFlight::slowManager()
{
    QFETCH(int, answerMs);
    QFETCH(bool, toldTwice);
    QFETCH(int, stallMs);
    constexpr int RunMs = 10000;
    constexpr int StallAtMs = 1000;
    MoveFlight flight({0, 0});
    Point onScreen{0, 0};
    std::int64_t answerAt = -1;
    Point inFlight;
    bool stalled = false;
    int longestJump = 0;
    int ticks = 0;
    for (int now = 0; now < RunMs; now += bimzel::TickMilliseconds) {
        if (answerAt >= 0 && now >= answerAt) {
            longestJump = std::max(longestJump, inFlight.x - onScreen.x);
            onScreen = inFlight;
            QCOMPARE(flight.answered(onScreen), Answer::ThisMove);
            if (toldTwice)
                QCOMPARE(flight.answered(onScreen), Answer::Repeat);
            answerAt = -1;
        }
        if (flight.mayStep()) {
            flight.step({flight.newest().x + bimzel::StepUnits, flight.newest().y + bimzel::StepUnits});
            ++ticks;
        }
        if (flight.due()) {
            inFlight = flight.send();
            const bool stall = stallMs && !stalled && now >= StallAtMs;
            stalled = stalled || stall;
            answerAt = now + (stall ? stallMs : answerMs);
        }
    }
    const double shown = double(onScreen.x) / double(bimzel::StepUnits * (RunMs / bimzel::TickMilliseconds));
    const double expected = double(RunMs - stallMs) / RunMs;
    QVERIFY2(shown >= 0.97 * expected, qPrintable(QStringLiteral("%1 of the steps' speed").arg(shown)));
    QCOMPARE(onScreen.y, onScreen.x);
    // Never more than a tenth of a second's steps at once, however long the manager held a move.
    QVERIFY2(longestJump <= bimzel::StepUnits * 100 / bimzel::TickMilliseconds,
             qPrintable(QStringLiteral("a jump of %1 units").arg(longestJump)));
    QVERIFY(ticks > 0);
}

QTEST_APPLESS_MAIN(TestMoveFlight)
#include "tst_moveflight.moc"
