#include "Dpi.h"
#include "ErrorBox.h"
#include "Picture.h"
#include "Resources.h"
#include "Unit1.h"
#include "Win32Error.h"

#include <windows.h>

#include <exception>
#include <string>

namespace {

// COM for WIC, on this thread for the program's life.
class ComApartment {
public:
    ComApartment()
    {
        checkResult(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), L"Starting COM");
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;
    ~ComApartment() { CoUninitialize(); }
};

int runMessageLoop()
{
    MSG message{};
    BOOL result;
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (result < 0)
        Win32Error::throwLast(L"Reading the window messages");
    return static_cast<int>(message.wParam);
}

int run(HINSTANCE instance)
{
    const ComApartment com;
    // Declared before the windows, so that it outlives them: they show its images.
    Picture picture = Picture::fromResource(instance, IDR_PICTURE);
    TForm1::registerClass(instance);
    TForm1 first(instance, picture, true, {CW_USEDEFAULT, CW_USEDEFAULT});
    first.show();
    return runMessageLoop();
}

std::wstring widen(const char *text)
{
    std::wstring result;
    for (; *text; ++text)
        result += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return result;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    dpi::becomePerMonitorAware();
    try {
        return run(instance);
    } catch (const Win32Error &error) {
        return showStartupError(error.message());
    } catch (const std::exception &error) {
        return showStartupError(widen(error.what()));
    }
}
