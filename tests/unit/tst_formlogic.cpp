/*
 * Drives a FormLogic through scripted event strings and checks its state after each one. For every
 * event, feed calls one handler on the logic. It then renders the result as a short string: the
 * two heading signs, "on" or "off" for the timer, " dragging" if a drag is active, and any move
 * target, release or spawn. events runs each row on a fresh instance after formCreate and compares
 * the whole trace at once. A separate test checks that spawnPlace reads the desktop once per axis
 * and draws its random values in a fixed order.
 */
#include "FormLogic.h"

#include <QTest>

using bimzel::FormLogic;
using bimzel::MouseButton;
using bimzel::Point;

// What a window's handlers decide, as sequences of events and the window's state after each. The events are
// those a window layer feeds in: "down L 110,120 @100,100" (a press at the pointer position, the window standing
// at @), "dbl" likewise for the second press of a double-click, "move 150,170 L" (the buttons held, "-" for
// none), "up L", "lost" (the window lost the pointer), "tick 648,100" (one step on an 800x600 desktop). Like a
// window layer, the test runs the release handler when a drag ends.
class TestFormLogic : public QObject {
    Q_OBJECT
private slots:
    void events_data();
    void events();
    void spawnDrawsInOrderAndReadsTheDesktopPerAxis();
};

namespace {

// "R" and "M" select their buttons; any other text, "L" included, falls through to Left.
MouseButton button(const QString &name)
{
    return name == "R" ? MouseButton::Right : name == "M" ? MouseButton::Middle : MouseButton::Left;
}

// Every '@' is removed before splitting on the comma, so "@100,100" and "100,100" both give (100,
// 100); the text must hold an x,y pair.
Point point(const QString &text)
{
    const QStringList xy = QString(text).remove('@').split(',');
    return {xy[0].toInt(), xy[1].toInt()};
}

// Sets one bit per letter found, so "LR" holds both Left and Right, and "-" (or any text without
// L, R or M) gives an empty mask.
bimzel::MouseButtons held(const QString &names)
{
    bimzel::MouseButtons buttons = 0;
    for (const QString name : {"L", "R", "M"}) {
        if (names.contains(name))
            buttons |= bimzel::buttonBit(button(name));
    }
    return buttons;
}

// Only a positive heading prints "+"; zero and negative both print "-".
QString sign(int direction)
{
    return direction > 0 ? "+" : "-";
}

// Feeds one event in; returns what the window layer would carry out.
QString feed(FormLogic &logic, const QString &event)
{
    // The first word picks the handler; the rest are positional, with a layout that differs per
    // event kind.
    const QStringList word = event.split(' ');
    QString outcome;
    // Left default-constructed for down, dbl and tick, which report no drag end, so those events
    // never print "released" or "spawn".
    FormLogic::DragEnd end;
    if (word[0] == "down") {
        logic.mouseDown(button(word[1]), point(word[2]), point(word[3]));
    } else if (word[0] == "dbl") {
        logic.doubleClick(button(word[1]), point(word[2]), point(word[3]));
    } else if (word[0] == "move") {
        // One call gives both the optional new window position and whether the move ended the
        // drag, as when no button is held any more.
        const FormLogic::Follow follow = logic.pointerMoved(point(word[1]), held(word[2]));
        if (follow.moveTo)
            outcome += QString(" to %1,%2").arg(follow.moveTo->x).arg(follow.moveTo->y);
        end = follow.end;
    } else if (word[0] == "up") {
        end = logic.released(button(word[1]));
    } else if (word[0] == "lost") {
        end = logic.pointerLost();
    } else if (word[0] == "tick") {
        // The window is 150x137 on an 800x600 desktop: from 648,100 heading ++ the window steps to
        // 653,105, where 653 + 150 = 803 passes the right edge and turns X to "-".
        const Point to = logic.tick(point(word[1]), 150, 137, {0, 0, 800, 600});
        outcome += QString(" to %1,%2").arg(to.x).arg(to.y);
    }
    if (end.ended)
        outcome += " released";
    if (end.spawn)
        outcome += " spawn";
    // Heading and timer state are read after the handler ran, so each string shows the state the
    // event left behind.
    return QString("%1%2 %3%4")
               .arg(sign(logic.dirX()), sign(logic.dirY()), logic.timerEnabled() ? "on" : "off",
                    logic.dragging() ? " dragging" : "") +
           outcome;
}

} // namespace

void TestFormLogic::events_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("after"); // heading, timer, a drag, and what to carry out

    QTest::newRow("a press stops the window until its release")
        << QStringList{"down L 110,120 @100,100", "up L"} << QStringList{"++ off dragging", "++ on released"};
    QTest::newRow("a right press also reverses it")
        << QStringList{"down R 110,120 @100,100", "up R"} << QStringList{"-- off dragging", "-- on released"};
    QTest::newRow("a middle press only stops it")
        << QStringList{"down M 110,120 @100,100", "up M"} << QStringList{"++ off dragging", "++ on released"};
    // The press at 110,120 with the window at 100,100 grabs at offset 10,20, so the pointer at
    // 150,170 puts the window at 140,150 and 140,125 puts it at 130,105. After release, a move
    // with no button held reports nothing.
    QTest::newRow("the window follows the pointer at its grab offset")
        << QStringList{"down L 110,120 @100,100", "move 150,170 L", "move 140,125 L", "up L", "move 200,200 -"}
        << QStringList{"++ off dragging", "++ off dragging to 140,150", "++ off dragging to 130,105", "++ on released",
                       "++ on"};
    QTest::newRow("a left double-click opens a window at its release")
        << QStringList{"down L 110,120 @100,100", "up L", "dbl L 110,120 @100,100", "up L"}
        << QStringList{"++ off dragging", "++ on released", "++ off dragging", "++ on released spawn"};
    QTest::newRow("a right double-click reverses three times and opens nothing")
        << QStringList{"down R 110,120 @100,100", "up R", "dbl R 110,120 @100,100", "up R"}
        << QStringList{"-- off dragging", "-- on released", "-- off dragging", "-- on released"};
    QTest::newRow("a middle double-click opens nothing")
        << QStringList{"down M 110,120 @100,100", "up M", "dbl M 110,120 @100,100", "up M"}
        << QStringList{"++ off dragging", "++ on released", "++ off dragging", "++ on released"};
    // The right press only flips the heading; the left drag keeps its 10,20 offset, so 120,130
    // puts the window at 110,110.
    QTest::newRow("a second button reverses but the first one's drag goes on")
        << QStringList{"down L 110,120 @100,100", "down R 112,121 @100,100", "up R", "move 120,130 LR", "up L"}
        << QStringList{"++ off dragging", "-- off dragging", "-- off dragging", "-- off dragging to 110,110",
                       "-- on released"};
    // The new press at 131,101 with the window at 130,100 grabs at 1,1, so 132,102 gives 131,101
    // rather than reusing the old 10,20.
    QTest::newRow("a lost pointer ends the drag, and the next press takes its own offset")
        << QStringList{"down L 110,120 @100,100", "move 140,120 L", "lost",
                       "down L 131,101 @130,100", "move 132,102 L", "up L"}
        << QStringList{"++ off dragging", "++ off dragging to 130,100", "++ on released",
                       "++ off dragging", "++ off dragging to 131,101", "++ on released"};
    QTest::newRow("a move with the button up ends the drag where the window stands")
        << QStringList{"down L 110,120 @100,100", "move 120,120 -", "move 130,130 L"}
        << QStringList{"++ off dragging", "++ on released", "++ on"};
    QTest::newRow("a double-click cut short opens nothing")
        << QStringList{"down L 110,120 @100,100", "up L", "dbl L 110,120 @100,100", "lost", "up L"}
        << QStringList{"++ off dragging", "++ on released", "++ off dragging", "++ on released", "++ on"};
    QTest::newRow("a lost pointer without a drag changes nothing")
        << QStringList{"lost", "up L"} << QStringList{"++ on", "++ on"};
    // The right press at 653,105 turns -+ into +-. The next tick moves to 658,100, and 658 + 150 =
    // 808 passes 800, so X turns again and "--" follows.
    QTest::newRow("ticks step and turn at the edges")
        << QStringList{"tick 100,100", "tick 648,100", "down R 700,120 @653,105", "up R", "tick 653,105"}
        << QStringList{"++ on to 105,105", "-+ on to 653,105", "+- off dragging", "+- on released", "-- on to 658,100"};
}

void TestFormLogic::events()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, after);
    // Each row starts from a fresh instance; formCreate runs before any event, and rows with no
    // press show the state it leaves: "++ on".
    FormLogic logic;
    logic.formCreate();
    QStringList seen;
    for (const QString &event : events)
        seen << feed(logic, event);
    // Comparing the whole list shows the full trace when a single step differs.
    QCOMPARE(seen, after);
}

void TestFormLogic::spawnDrawsInOrderAndReadsTheDesktopPerAxis()
{
    // The desktop changes between the two reads: the top is drawn from the second.
    QList<bimzel::DesktopRect> desktops{{0, 0, 1000, 700}, {0, 0, 1000, 300}};
    // Counts the lambda's calls and picks which desktop the next call returns.
    int reads = 0;
    // Both sources share seed 7, so expected replays the draws spawnPlace makes: X direction, Y
    // direction, X position, Y position.
    bimzel::RandomSource random(7);
    bimzel::RandomSource expected(7);
    const bimzel::Spawn spawn = bimzel::spawnPlace([&] { return desktops[reads++]; }, 150, 137, random);
    QCOMPARE(reads, 2);
    QCOMPARE(spawn.dirX, bimzel::randomDirection(expected));
    QCOMPARE(spawn.dirY, bimzel::randomDirection(expected));
    // X is drawn against the first read's width of 1000 and Y against the second read's height of
    // 300.
    QCOMPARE(spawn.position.x, bimzel::randomPosition(0, 1000, 150, expected));
    QCOMPARE(spawn.position.y, bimzel::randomPosition(0, 300, 137, expected));
    // With the 700-high desktop, Y could reach 563; staying below 300 - 137 = 163 shows the second
    // read was used.
    QVERIFY(spawn.position.y < 300 - 137);
}

QTEST_GUILESS_MAIN(TestFormLogic)
#include "tst_formlogic.moc"
