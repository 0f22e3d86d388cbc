#pragma once

namespace bimzel {

// A rectangle in device pixels.
struct DeviceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DeviceRect &) const = default;
};

// Where the picture goes in a client area, in device pixels: scaled to fit with its aspect kept, centred, the
// left and top edges cut toward zero and the size rounded. Empty when either size is.
DeviceRect fittedDeviceRect(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight,
                            double devicePixelRatio);

} // namespace bimzel
