/*
 * Scales the picture by one factor for both axes, the smaller of the width and height ratios, and
 * centres it in logical units; only the finished rectangle is multiplied into device pixels.
 */
#include "PictureFit.h"

#include <algorithm>
#include <cmath>

namespace bimzel {

DeviceRect fittedDeviceRect(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight,
                            double devicePixelRatio)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || clientWidth <= 0 || clientHeight <= 0)
        return {};
    // Example: a 100×50 picture in a 150×137 client area at ratio 2 gets scale min(1.5, 2.74) =
    // 1.5, so 150×75 with left 0 and top 31, and in device pixels {0, 62, 300, 150}.
    const double scale = std::min(double(clientWidth) / pictureWidth, double(clientHeight) / pictureHeight);
    const double width = pictureWidth * scale;
    const double height = pictureHeight * scale;
    const double left = (clientWidth - width) / 2;
    const double top = (clientHeight - height) / 2;
    return {int(std::trunc(left * devicePixelRatio)), int(std::trunc(top * devicePixelRatio)),
            int(std::lround(width * devicePixelRatio)), int(std::lround(height * devicePixelRatio))};
}

} // namespace bimzel
