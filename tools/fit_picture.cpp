// Build step: writes the picture ready-fitted for the window's size at the given device-pixel ratios, with the
// program's own scaling, so that the program can show its first window without decoding the full picture.
//
//     fit_picture <picture.png> <output directory> <width>x<height> <ratio>...

#include "SharedPicture.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: fit_picture <picture.png> <output directory> <width>x<height> <ratio>...\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    QImage picture = reader.read();
    if (picture.isNull()) {
        std::fprintf(stderr, "fit_picture: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);

    const QDir output(QString::fromLocal8Bit(argv[2]));
    const QStringList size = QString::fromLocal8Bit(argv[3]).split(QLatin1Char('x'));
    const QSize logicalSize(size.value(0).toInt(), size.value(1).toInt());
    for (int i = 4; i < argc; ++i) {
        const qreal ratio = QString::fromLocal8Bit(argv[i]).toDouble();
        const QImage fitted = SharedPicture::fit(picture, logicalSize, ratio);
        const QString path = output.filePath(SharedPicture::readyMadeName(logicalSize, ratio));
        if (logicalSize.isEmpty() || ratio <= 0 || fitted.isNull() || !fitted.save(path, "PNG")) {
            std::fprintf(stderr, "fit_picture: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
