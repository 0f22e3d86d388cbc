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

    SIZE size() const { return size_; }
    int stride() const { return size_.cx * 4; }
    std::uint8_t *bits() const { return bits_; }

    // Makes this the layered window's content and its size; the window keeps its position.
    void pushTo(HWND window) const;

private:
    SIZE size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint8_t *bits_ = nullptr;
};
