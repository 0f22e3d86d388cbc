/*
 * Decodes the built-in PNG at most once, and builds one Fitted per logical size and ratio, cached
 * for the life of the process. Each Fitted holds a ready-made or freshly scaled image as a pixmap,
 * its device origin, the whole client area transparent around it, and its rows of opaque pixels.
 * Every reader here is fixed to PNG with detection off.
 */
#include "SharedPicture.h"

#include "PictureFit.h"

#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <cmath>

namespace {

// Counts only decodes of the full picture in original, not ready-made reads.
int decodes = 0;

QString picturePath()
{
    return QStringLiteral(":/bimzel.png");
}

// Left to guess, the reader would first load every image plugin there is to ask each whether it can read the file.
void readAsPng(QImageReader &reader)
{
    reader.setFormat("PNG");
    reader.setAutoDetectImageFormat(false);
}

struct Key {
    QSize size;
    qreal ratio;
    // Ratios compare exactly, so two ratios that differ in the last digit get separate cache
    // entries.
    bool operator==(const Key &other) const { return size == other.size && ratio == other.ratio; }
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.ratio);
}

std::vector<QRect> opaqueRunsOf(const QImage &image, QPoint origin)
{
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            // Each row splits into runs of non-zero alpha, one pixel high: alphas 0,5,9,0,7 give a
            // run at x 1 of width 2 and one at x 4 of width 1, both shifted by the origin.
            while (x < image.width() && qAlpha(line[x]) == 0)
                ++x;
            const int start = x;
            while (x < image.width() && qAlpha(line[x]) != 0)
                ++x;
            if (x > start)
                runs.emplace_back(origin.x() + start, origin.y() + y, x - start, 1);
        }
    }
    return runs;
}

} // namespace

const QImage &SharedPicture::original()
{
    // A static local is initialised once, on the first call, so the decode and its count happen at
    // most once per process.
    static const QImage image = [] {
        ++decodes;
        QImage decoded = readPng(picturePath());
        // In place: a converted copy would cost a second full-size image and about a third of the decode time.
        decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
        return decoded;
    }();
    return image;
}

QImage SharedPicture::readPng(const QString &path)
{
    QImageReader reader(path);
    readAsPng(reader);
    return reader.read();
}

int SharedPicture::decodeCount()
{
    return decodes;
}

QRect SharedPicture::fittedDeviceRect(QSize pictureSize, QSize logicalSize, qreal devicePixelRatio)
{
    const bimzel::DeviceRect r = bimzel::fittedDeviceRect(pictureSize.width(), pictureSize.height(),
                                                          logicalSize.width(), logicalSize.height(), devicePixelRatio);
    return QRect(r.x, r.y, r.width, r.height);
}

QImage SharedPicture::fit(const QImage &picture, QSize logicalSize, qreal devicePixelRatio)
{
    const QRect target = fittedDeviceRect(picture.size(), logicalSize, devicePixelRatio);
    // An empty target, as from a zero logical size, gives a null image.
    if (target.isEmpty())
        return {};
    return picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString SharedPicture::readyMadeName(QSize logicalSize, qreal devicePixelRatio)
{
    return QStringLiteral("%1x%2@%3.png").arg(logicalSize.width()).arg(logicalSize.height()).arg(devicePixelRatio);
}

QImage SharedPicture::fittedImage(QSize logicalSize, qreal devicePixelRatio)
{
    QImage readyMade = readPng(QStringLiteral(":/fitted/") + readyMadeName(logicalSize, devicePixelRatio));
    // A null read means no ready-made copy for this size and ratio; only then is the full picture
    // decoded and scaled.
    if (readyMade.isNull())
        return fit(original(), logicalSize, devicePixelRatio);
    // Converted so that a ready-made copy has the same format as fit's output.
    readyMade.convertTo(QImage::Format_ARGB32_Premultiplied);
    return readyMade;
}

const SharedPicture::Fitted &SharedPicture::forClientArea(QSize logicalSize, qreal devicePixelRatio)
{
    static QHash<Key, Fitted> cache;
    const Key key{logicalSize, devicePixelRatio};
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;

    const QImage scaled = fittedImage(logicalSize, devicePixelRatio);
    Fitted fitted;
    // A null image leaves the Fitted empty, and it is cached all the same, so the work is not
    // tried again.
    if (!scaled.isNull()) {
        // Only the picture's size is needed here, and the header of the built-in file gives it without decoding.
        QImageReader header(picturePath());
        readAsPng(header);
        // The placement comes from the full picture's size, since a ready-made image carries none
        // of its own.
        const QRect target = fittedDeviceRect(header.size(), logicalSize, devicePixelRatio);
        fitted.pixmap = QPixmap::fromImage(scaled);
        fitted.pixmap.setDevicePixelRatio(devicePixelRatio);
        fitted.origin = target.topLeft();
        fitted.opaqueRuns = opaqueRunsOf(scaled, target.topLeft());
        // The client area in device pixels, rounded: 201x99 at 1.25 gives 251x124.
        const QSize device(int(std::lround(logicalSize.width() * devicePixelRatio)),
                           int(std::lround(logicalSize.height() * devicePixelRatio)));
        fitted.windowImage = QImage(device, QImage::Format_ARGB32_Premultiplied);
        fitted.windowImage.fill(Qt::transparent);
        // The scaled image drawn at its origin on the transparent area gives the whole window's
        // picture.
        QPainter(&fitted.windowImage).drawImage(target.topLeft(), scaled);
    }
    return *cache.insert(key, std::move(fitted));
}
