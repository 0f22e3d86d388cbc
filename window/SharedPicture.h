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

    static int decodeCount();

private:
    static const QImage &original();
};
