#include "Dpi.h"
#include "ErrorBox.h"
#include "Exception.h"
#include "ModuleAddress.h"
#include "Picture.h"
#include "Resources.h"
#include "StartupError.h"
#include "Text.h"
#include "Unit1.h"
#include "Win32Error.h"

#include <windows.h>

#include <cstdint>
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

// The windows still open when the program ends go before the picture they show.
class OpenWindows {
public:
    OpenWindows() = default;
    OpenWindows(const OpenWindows &) = delete;
    OpenWindows &operator=(const OpenWindows &) = delete;
    ~OpenWindows() { TForm1::destroyAll(); }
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

// The windows opened before the failure keep moving while the box is up: its own message loop runs them.
int startupFailed(const bimzel::Exception &error)
{
    const ModuleAddress where = moduleAddressOf(error.raiseAddress());
    const std::wstring module = where.moduleName.empty() ? programFileName() : where.moduleName;
    const std::string text = bimzel::startupErrorText(error.className(), utf8(module),
                                                      static_cast<std::uint32_t>(where.offset), error.what());
    return showStartupError(wide(text), wide(bimzel::oneLine(text)));
}

int run(HINSTANCE instance)
{
    const ComApartment com;
    // Declared before the windows, so that it outlives them: they show its images.
    Picture picture = Picture::fromResource(instance, IDR_PICTURE);
    TForm1::registerClass(instance);
    const OpenWindows windows;
    try {
        TForm1::make(instance, picture, true, &Form1);
    } catch (const bimzel::Exception &error) {
        return startupFailed(error);
    }
    // Shown after the windows the command line asked for, so that it is the one on top and active.
    Form1->show();
    return runMessageLoop();
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    dpi::becomePerMonitorAware();
    try {
        return run(instance);
    } catch (const Win32Error &error) {
        return showStartupError(error.message(), error.message());
    } catch (const std::exception &error) {
        return showStartupError(wide(error.what()), wide(error.what()));
    }
}
