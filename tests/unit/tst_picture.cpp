#include "SharedPicture.h"

#include <QTest>

// The copies fitted at build time must be exactly what the program would make from the full picture, and a size
// without one must still come out right.
class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void readyMadeSparesTheDecode();
    void readyMadeMatchesRunTimeFit_data();
    void readyMadeMatchesRunTimeFit();
    void otherRatiosFitFromThePicture();
};

void PictureTest::readyMadeSparesTheDecode()
{
    const int decodedBefore = SharedPicture::decodeCount();
    const QImage fitted = SharedPicture::fittedImage({150, 137}, 1);
    QCOMPARE(fitted.size(), QSize(150, 126));
    QCOMPARE(fitted.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(SharedPicture::decodeCount(), decodedBefore);
}

void PictureTest::readyMadeMatchesRunTimeFit_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("100 %") << qreal(1);
    QTest::newRow("200 %") << qreal(2);
}

void PictureTest::readyMadeMatchesRunTimeFit()
{
    QFETCH(qreal, ratio);
    const QImage readyMade = SharedPicture::fittedImage({150, 137}, ratio);
    const QImage runTime = SharedPicture::fit(SharedPicture::original(), {150, 137}, ratio);
    QCOMPARE(readyMade.size(), runTime.size());
    QCOMPARE(readyMade.format(), runTime.format());
    // Partly transparent pixels are where a round trip through a file would first lose a bit.
    QVERIFY(readyMade == runTime);
}

void PictureTest::otherRatiosFitFromThePicture()
{
    const QImage fitted = SharedPicture::fittedImage({150, 137}, 1.75);
    const QRect target = SharedPicture::fittedDeviceRect(SharedPicture::original().size(), {150, 137}, 1.75);
    QCOMPARE(fitted.size(), target.size());
    // As the ready-made copies are: the window layer draws and shapes from either without converting.
    QCOMPARE(fitted.format(), QImage::Format_ARGB32_Premultiplied);
    // Once per process, however often and in whichever order it is asked for.
    QCOMPARE(SharedPicture::decodeCount(), 1);
}

QTEST_GUILESS_MAIN(PictureTest)
#include "tst_picture.moc"
