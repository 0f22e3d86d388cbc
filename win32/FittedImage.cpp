#include "FittedImage.h"

#include "Win32Error.h"

#include <cstring>

FittedImage::FittedImage(SIZE device) : size_(device)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = device.cx;
    info.bmiHeader.biHeight = -device.cy; // top-down, like WIC's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_)
        Win32Error::throwLast(L"Creating the window bitmap");
    bits_ = static_cast<std::uint8_t *>(bits);
    std::memset(bits_, 0, static_cast<size_t>(stride()) * device.cy);
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) {
        DeleteObject(bitmap_);
        Win32Error::throwLast(L"Creating a memory device context");
    }
    previous_ = SelectObject(dc_, bitmap_);
}

FittedImage::~FittedImage()
{
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

void FittedImage::pushTo(HWND window) const
{
    POINT origin{0, 0};
    SIZE size = size_;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (!UpdateLayeredWindow(window, nullptr, nullptr, &size, dc_, &origin, 0, &blend, ULW_ALPHA))
        Win32Error::throwLast(L"Showing the picture");
}
