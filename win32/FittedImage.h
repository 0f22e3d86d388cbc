#pragma once

#include <windows.h>

#include <cstdint>

// A window's whole content at one size: premultiplied 32-bit BGRA in a DIB section selected into a memory DC,
// ready for UpdateLayeredWindow. Fully transparent where the picture does not reach.
class FittedImage {
public:
    explicit FittedImage(SIZE device);
    FittedImage(const FittedImage &) = delete;
    FittedImage &operator=(const FittedImage &) = delete;
    ~FittedImage();

    SIZE size() const { return m_size; }
    int stride() const { return m_size.cx * 4; }
    std::uint8_t *bits() const { return m_bits; }

    // Makes this the layered window's content and its size; the window keeps its position.
    void pushTo(HWND window) const;

private:
    SIZE m_size;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    std::uint8_t *m_bits = nullptr;
};
