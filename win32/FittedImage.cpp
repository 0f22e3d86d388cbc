/*
 * Holds a top-down 32-bit bitmap of the given device size, zeroed and selected into a memory
 * device context. pushTo hands it to UpdateLayeredWindow with per-pixel alpha. The destructor
 * restores the context's previous object before deleting the context and then the bitmap.
 */
#include "FittedImage.h"

#include "Win32Error.h"

#include <cstring>

FittedImage::FittedImage(SIZE device) : m_size(device)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = device.cx;
    info.bmiHeader.biHeight = -device.cy; // top-down, like WIC's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap)
        Win32Error::throwLast(L"Creating the window bitmap");
    m_bits = static_cast<std::uint8_t *>(bits);
    // All-zero pixels are fully transparent until rows are written into m_bits.
    std::memset(m_bits, 0, static_cast<size_t>(stride()) * device.cy);
    m_dc = CreateCompatibleDC(nullptr);
    if (!m_dc) {
        // A throwing constructor runs no destructor, so the bitmap is deleted here.
        DeleteObject(m_bitmap);
        Win32Error::throwLast(L"Creating a memory device context");
    }
    m_previous = SelectObject(m_dc, m_bitmap);
}

FittedImage::~FittedImage()
{
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
}

void FittedImage::pushTo(HWND window) const
{
    POINT origin{0, 0};
    SIZE size = m_size;
    // AC_SRC_ALPHA uses each pixel's premultiplied alpha, and the constant 255 leaves it
    // unchanged.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (!UpdateLayeredWindow(window, nullptr, nullptr, &size, m_dc, &origin, 0, &blend, ULW_ALPHA))
        Win32Error::throwLast(L"Showing the picture");
}
