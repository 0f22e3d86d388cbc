/*
 * Checks DoubleClick, which decides whether a press is the second of a double-click. The decision
 * uses the previous press's button, place and 32-bit time, and moves reported in between. A second
 * press must come strictly within the interval, within the distance, and with the same button.
 * After a double-click the next press starts afresh. A move beyond the distance while the button
 * is held cancels the pairing.
 */
#include "DoubleClick.h"

#include <QTest>

using bimzel::MouseButton;

// A press, or with `moveOnly` the pointer moving there with a button held.
struct Press {
    MouseButton button;
    int x;
    int y;
    // Server time in milliseconds, which wraps at 2^32.
    std::uint32_t timeMs;
    bool moveOnly = false;
};
using Presses = std::vector<Press>;
using Answers = std::vector<bool>;
// Needed so that the vector of presses can be a test data column.
Q_DECLARE_METATYPE(Presses)

// Which presses are the second of a double-click, with an interval of 400 ms and a distance of 5.
class TestDoubleClick : public QObject {
    Q_OBJECT
private slots:
    void secondPresses_data();
    void secondPresses();
};

void TestDoubleClick::secondPresses_data()
{
    QTest::addColumn<Presses>("presses");
    QTest::addColumn<Answers>("second");

    const auto L = MouseButton::Left;
    const auto R = MouseButton::Right;
    QTest::newRow("one press") << Presses{{L, 10, 10, 1000}} << Answers{false};
    // 12, 8 is 2 off on each axis, within 5. In the "too far" row, 16 is 6 off and is refused.
    QTest::newRow("double-click") << Presses{{L, 10, 10, 1000}, {L, 12, 8, 1200}} << Answers{false, true};
    // Exactly 400 ms apart is too slow: the gap must be under the interval.
    QTest::newRow("too slow") << Presses{{L, 10, 10, 1000}, {L, 10, 10, 1400}} << Answers{false, false};
    QTest::newRow("too far") << Presses{{L, 10, 10, 1000}, {L, 16, 10, 1100}} << Answers{false, false};
    QTest::newRow("other button") << Presses{{L, 10, 10, 1000}, {R, 10, 10, 1100}} << Answers{false, false};
    // The slow second press is a first press of its own.
    QTest::newRow("slow, then quick") << Presses{{L, 10, 10, 1000}, {L, 10, 10, 1500}, {L, 10, 10, 1600}}
                                      << Answers{false, false, true};
    QTest::newRow("triple click is a double-click and a press")
        << Presses{{R, 10, 10, 1000}, {R, 10, 10, 1100}, {R, 10, 10, 1200}} << Answers{false, true, false};
    QTest::newRow("across the server clock's wrap")
        << Presses{{L, 10, 10, 0xffffff00u}, {L, 10, 10, 0x40u}} << Answers{false, true};
    QTest::newRow("a drag in between") << Presses{{L, 10, 10, 1000}, {L, 40, 10, 1050, true}, {L, 11, 10, 1100}}
                                       << Answers{false, false};
    QTest::newRow("a tremble in between")
        << Presses{{L, 10, 10, 1000}, {L, 12, 10, 1050, true}, {L, 11, 10, 1100}} << Answers{false, true};
    QTest::newRow("clock going back is not quick")
        << Presses{{L, 10, 10, 1000}, {L, 10, 10, 900}} << Answers{false, false};
}

void TestDoubleClick::secondPresses()
{
    QFETCH(Presses, presses);
    QFETCH(Answers, second);

    // An interval of 400 ms and a distance of 5.
    bimzel::DoubleClick clicks(400, 5);
    Answers answers;
    for (const Press &p : presses) {
        // Moves give no answer, so there is one answer per press.
        if (p.moveOnly)
            clicks.moved({p.x, p.y});
        else
            answers.push_back(clicks.isSecondPress(p.button, {p.x, p.y}, p.timeMs));
    }
    QCOMPARE(answers, second);
}

QTEST_APPLESS_MAIN(TestDoubleClick)
#include "tst_doubleclick.moc"
