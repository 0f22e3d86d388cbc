#include "window/MoveFlow.h"

#include <QTest>

using bimzel::AnswerLog;
using bimzel::PendingMove;

// When a window's unanswered move is given up and sent again: only when it is really lost, never because the
// window manager is slow.
class TestMoveFlow : public QObject {
    Q_OBJECT
private slots:
    void lost_data();
    void lost();
};

void TestMoveFlow::lost_data()
{
    QTest::addColumn<quint64>("answers");
    QTest::addColumn<quint64>("answeredUpTo");
    QTest::addColumn<qint64>("waitedMs");
    QTest::addColumn<qint64>("patienceMs");
    QTest::addColumn<bool>("lost");
    // The move is request 100; 40 answers had come when it was sent.
    QTest::newRow("just sent") << quint64(40) << quint64(90) << qint64(0) << qint64(1000) << false;
    QTest::newRow("overtaken") << quint64(55) << quint64(101) << qint64(300) << qint64(1000) << true;
    QTest::newRow("overtaken a moment ago") << quint64(55) << quint64(101) << qint64(100) << qint64(1000) << false;
    QTest::newRow("manager catching up: no resend however long")
        << quint64(5000) << quint64(99) << qint64(60000) << qint64(1000) << false;
    QTest::newRow("nobody answered, within patience")
        << quint64(40) << quint64(90) << qint64(999) << qint64(1000) << false;
    QTest::newRow("nobody answered, patience over")
        << quint64(40) << quint64(90) << qint64(1000) << qint64(1000) << true;
    QTest::newRow("nobody answered, longer patience")
        << quint64(40) << quint64(90) << qint64(3000) << qint64(4000) << false;
}

void TestMoveFlow::lost()
{
    QFETCH(quint64, answers);
    QFETCH(quint64, answeredUpTo);
    QFETCH(qint64, waitedMs);
    QFETCH(qint64, patienceMs);
    QFETCH(bool, lost);
    const PendingMove move{100, 40, waitedMs, patienceMs};
    const AnswerLog log{200, answers, answeredUpTo};
    QCOMPARE(bimzel::MoveLost(move, log), lost);
}

QTEST_APPLESS_MAIN(TestMoveFlow)
#include "tst_moveflow.moc"
