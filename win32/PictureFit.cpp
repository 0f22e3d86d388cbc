/*
 * Computes where the picture goes in device pixels, scaling in logical units and converting by the
 * device ratio only at the end.
 */
#include "PictureFit.h"

#include <algorithm>
#include <cmath>

RECT fittedDeviceRect(SIZE picture, SIZE logicalClient, double deviceRatio)
{
    if (picture.cx <= 0 || picture.cy <= 0 || logicalClient.cx <= 0 || logicalClient.cy <= 0)
        return {};
    // For a 400x200 picture in a 200x200 client at ratio 1.5, the scale is 0.5 and the size
    // 200x100. Left is 0 and top is trunc(50 * 1.5) = 75, giving 0, 75, 300, 225.
    const double scale = std::min(double(logicalClient.cx) / picture.cx, double(logicalClient.cy) / picture.cy);
    const double width = picture.cx * scale;
    const double height = picture.cy * scale;
    const auto left = static_cast<LONG>(std::trunc((logicalClient.cx - width) / 2 * deviceRatio));
    const auto top = static_cast<LONG>(std::trunc((logicalClient.cy - height) / 2 * deviceRatio));
    return {left, top, left + static_cast<LONG>(std::lround(width * deviceRatio)),
            top + static_cast<LONG>(std::lround(height * deviceRatio))};
}
