#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <vector>

// The picture is decoded once per process; each device-pixel ratio gets one scaled copy that every window of that
// size shares, so a new window costs its backing store and little more.
class SharedPicture {
public:
    struct Fitted {
        QPixmap pixmap;                // device pixels, device-pixel ratio set
        QPoint origin;                 // device pixels within the client area
        QImage windowImage;            // the whole client area in device pixels, transparent around the picture
        std::vector<QRect> opaqueRuns; // device pixels: every pixel with alpha > 0, row by row
    };

    static const Fitted &forClientArea(QSize logicalSize, qreal devicePixelRatio);

    // Device-pixel placement of the picture fitted into a client area: aspect kept, centred, left and top cut
    // toward zero, width and height rounded.
    static QRect fittedDeviceRect(QSize pictureSize, QSize logicalSize, qreal devicePixelRatio);

    // The picture scaled into a client area, premultiplied, in device pixels. Sizes and ratios that were fitted
    // when the program was built come ready-made, which spares the first window the decoding of the full picture.
    static QImage fittedImage(QSize logicalSize, qreal devicePixelRatio);
    // What fittedImage gives for any size: the full picture scaled. Also how the build makes its ready-made copies.
    static QImage fit(const QImage &picture, QSize logicalSize, qreal devicePixelRatio);
    static QString readyMadeName(QSize logicalSize, qreal devicePixelRatio);

    // The full picture, premultiplied; decoded on first use, once per process.
    static const QImage &original();
    // A PNG image, read by the toolkit's own reader alone.
    static QImage readPng(const QString &path);
    static int decodeCount();
};
