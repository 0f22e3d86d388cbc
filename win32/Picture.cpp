/*
 * Loads the picture resource and decodes its first frame once into a premultiplied BGRA bitmap
 * kept in memory. fromResource sets up the imaging factory and the decoded bitmap that every other
 * method uses. fitted keeps one FittedImage per logical client size and DPI, building each through
 * fit, which asks scaler for a scaled copy and writes it into the image at the fitted place.
 */
#include "Picture.h"

#include "Dpi.h"
#include "PictureFit.h"
#include "Win32Error.h"

namespace {

std::pair<const BYTE *, DWORD> resourceBytes(HINSTANCE instance, int id)
{
    // If any of the three steps fails, bytes is left null and the throw below is reached.
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10)); // 10 = RT_RCDATA
    const HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        Win32Error::throwLast(L"Loading the picture resource");
    return {static_cast<const BYTE *>(bytes), SizeofResource(instance, found)};
}

ComPtr<IWICBitmapFrameDecode> firstFrame(IWICImagingFactory *factory, const BYTE *bytes, DWORD size)
{
    ComPtr<IWICStream> stream;
    checkResult(factory->CreateStream(stream.put()), L"Creating the picture stream");
    // The stream reads the resource bytes where they lie, so they must stay valid while the frame
    // is read.
    checkResult(stream->InitializeFromMemory(const_cast<BYTE *>(bytes), size), L"Reading the picture resource");
    ComPtr<IWICBitmapDecoder> decoder;
    checkResult(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put()),
                L"Opening the picture");
    ComPtr<IWICBitmapFrameDecode> frame;
    // Only frame 0 is taken, so a picture with several frames shows its first.
    checkResult(decoder->GetFrame(0, frame.put()), L"Decoding the picture");
    return frame;
}

} // namespace

Picture Picture::fromResource(HINSTANCE instance, int id)
{
    Picture picture;
    checkResult(
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(picture.m_factory.put())),
        L"Starting the Windows Imaging Component");
    const auto [bytes, size] = resourceBytes(instance, id);
    const ComPtr<IWICBitmapFrameDecode> frame = firstFrame(picture.m_factory.get(), bytes, size);
    ComPtr<IWICFormatConverter> converter;
    checkResult(picture.m_factory->CreateFormatConverter(converter.put()), L"Creating the picture converter");
    checkResult(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                      WICBitmapPaletteTypeCustom),
                L"Converting the picture");
    // Decoded here once, so that every later scaling starts from memory.
    checkResult(
        picture.m_factory->CreateBitmapFromSource(converter.get(), WICBitmapCacheOnLoad, picture.m_decoded.put()),
        L"Decoding the picture");
    return picture;
}

SIZE Picture::size() const
{
    UINT width = 0, height = 0;
    m_decoded->GetSize(&width, &height);
    return {static_cast<LONG>(width), static_cast<LONG>(height)};
}

const FittedImage &Picture::fitted(SIZE logicalClient, UINT dpi)
{
    // operator[] inserts an empty entry on the first request for a key. Map nodes never move and
    // no entry is erased here, so the returned reference lasts as long as the picture. If fit
    // throws, the entry stays empty and the next request tries again.
    auto &image = m_fitted[{{logicalClient.cx, logicalClient.cy}, dpi}];
    if (!image)
        image = fit(logicalClient, dpi);
    return *image;
}

std::unique_ptr<FittedImage> Picture::fit(SIZE logicalClient, UINT dpi) const
{
    auto image =
        std::make_unique<FittedImage>(SIZE{dpi::scaled(logicalClient.cx, dpi), dpi::scaled(logicalClient.cy, dpi)});
    const bimzel::DeviceRect target =
        bimzel::fittedDeviceRect(size().cx, size().cy, logicalClient.cx, logicalClient.cy, double(dpi) / dpi::standard);
    const SIZE device{target.width, target.height};
    const SIZE window = image->size();
    // If the fitted place is empty or would run past the window's pixels, the image is returned
    // fully transparent and nothing is written.
    if (device.cx <= 0 || device.cy <= 0 || target.x + target.width > window.cx || target.y + target.height > window.cy)
        return image;
    const ComPtr<IWICBitmapScaler> scaled = scaler(device);
    BYTE *first = image->bits() + target.y * image->stride() + target.x * 4;
    // This is the number of bytes from the first target pixel to the buffer's end, and it is the
    // bound that CopyPixels is given. For a 200x100 window (stride 800) with the target at x 10, y
    // 5, it is 800 * 95 - 40 = 75960.
    const UINT room = static_cast<UINT>(image->stride() * (window.cy - target.y) - target.x * 4);
    // Rows are written a full window stride apart, so the scaled picture lands in place inside the
    // larger image.
    checkResult(scaled->CopyPixels(nullptr, static_cast<UINT>(image->stride()), room, first), L"Scaling the picture");
    return image;
}

ComPtr<IWICBitmapScaler> Picture::scaler(SIZE device) const
{
    // WICBitmapInterpolationModeHighQualityCubic, by number: it came with Windows 10 and not every SDK names it.
    // Where it is refused, Fant, the next smoothest, is everywhere.
    const WICBitmapInterpolationMode modes[] = {static_cast<WICBitmapInterpolationMode>(4),
                                                WICBitmapInterpolationModeFant};
    HRESULT result = E_FAIL;
    // Each mode gets a new scaler. The first one that initialises is returned, and if both modes
    // are refused, the last failure is thrown.
    for (const WICBitmapInterpolationMode mode : modes) {
        ComPtr<IWICBitmapScaler> scaler;
        checkResult(m_factory->CreateBitmapScaler(scaler.put()), L"Creating the picture scaler");
        result = scaler->Initialize(m_decoded.get(), static_cast<UINT>(device.cx), static_cast<UINT>(device.cy), mode);
        if (SUCCEEDED(result))
            return scaler;
    }
    Win32Error::throwResult(L"Scaling the picture", result);
}
