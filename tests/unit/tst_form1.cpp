#include "PictureView.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

// TForm1 itself on the offscreen platform: how it is made, and that it carries out what its handlers decide.
class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void countedAndMovingOnceShown();
    void pressStopsAndReleaseRestartsTheTimer();
    void hidingDuringADragEndsIt();
    void leftDoubleClickOpensAWindowAtItsRelease();
};

void TestForm1::init()
{
    TForm1::make(&Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void TestForm1::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TForm1 *>(widget))
            delete widget;
    }
    Form1 = nullptr;
}

// How it looks (size, title, frame, stacking) is what the end-to-end tests see on a real desktop.
void TestForm1::countedAndMovingOnceShown()
{
    QCOMPARE(TForm1::openCount(), 1);
    // It moves on its own: right and down from where it was put.
    const QPoint start(Form1->Left(), Form1->Top());
    QTRY_VERIFY(Form1->Left() > start.x() && Form1->Top() > start.y());
}

void TestForm1::pressStopsAndReleaseRestartsTheTimer()
{
    QTest::mousePress(Form1->Image1, Qt::LeftButton, {}, {40, 60});
    QVERIFY(!Form1->Timer1->isActive());
    const QPoint held(Form1->Left(), Form1->Top());
    QTest::qWait(50);
    QCOMPARE(QPoint(Form1->Left(), Form1->Top()), held);
    QTest::mouseRelease(Form1->Image1, Qt::LeftButton, {}, {40, 60});
    QTRY_VERIFY(Form1->Timer1->isActive());
    QTRY_VERIFY(QPoint(Form1->Left(), Form1->Top()) != held);
}

void TestForm1::hidingDuringADragEndsIt()
{
    QTest::mousePress(Form1->Image1, Qt::LeftButton, {}, {40, 60});
    QVERIFY(!Form1->Timer1->isActive());
    Form1->hide();
    Form1->show();
    QTRY_VERIFY(Form1->Timer1->isActive());
}

void TestForm1::leftDoubleClickOpensAWindowAtItsRelease()
{
    QTest::mouseDClick(Form1->windowHandle(), Qt::LeftButton, {}, {40, 60});
    QTRY_COMPARE(TForm1::openCount(), 2);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
