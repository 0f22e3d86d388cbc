#pragma once

#include "ComPtr.h"
#include "FittedImage.h"

#include <wincodec.h>
#include <windows.h>

#include <map>
#include <memory>
#include <utility>

// The picture, decoded once from the exe's resources into premultiplied BGRA, and the window images made from
// it: one per client size and DPI, shared by every window of that size and DPI.
class Picture {
public:
    // Needs COM on this thread for as long as the picture lives.
    static Picture fromResource(HINSTANCE instance, int id);

    SIZE size() const;
    const FittedImage &fitted(SIZE logicalClient, UINT dpi);

private:
    Picture() = default;
    std::unique_ptr<FittedImage> fit(SIZE logicalClient, UINT dpi) const;
    ComPtr<IWICBitmapScaler> scaler(SIZE device) const;

    ComPtr<IWICImagingFactory> m_factory;
    ComPtr<IWICBitmap> m_decoded;
    std::map<std::pair<std::pair<LONG, LONG>, UINT>, std::unique_ptr<FittedImage>> m_fitted;
};
