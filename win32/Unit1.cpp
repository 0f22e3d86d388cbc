#include "Unit1.h"

#include "CommandLine.h"
#include "ErrorBox.h"
#include "Exception.h"
#include "InjectedFault.h"
#include "ScreenLayout.h"
#include "Text.h"
#include "Win32Error.h"
#include "WindowLimit.h"

#include <shellapi.h>
#include <windowsx.h>

#include <exception>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

TForm1 *Form1 = nullptr;
bool FirstForm = true;

namespace {

const wchar_t className[] = L"TForm1";

std::unordered_set<TForm1 *> openForms;

std::vector<std::string> commandLineArguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        Win32Error::throwLast(L"Reading the command line");
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8(argv[i]));
    LocalFree(argv);
    return arguments;
}

// Where the pointer was when the message was posted, rather than where it is now or where the window was.
bimzel::Point messageDevicePointer()
{
    const DWORD at = GetMessagePos();
    return {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
}

bimzel::Point messagePointer()
{
    const bimzel::Point at = messageDevicePointer();
    return screens::toLogical({at.x, at.y});
}

// The button of a mouse message, given that kind of message for the left and the right button.
bimzel::MouseButton buttonOf(UINT message, UINT left, UINT right)
{
    return message == left    ? bimzel::MouseButton::Left
           : message == right ? bimzel::MouseButton::Right
                              : bimzel::MouseButton::Middle;
}

bimzel::MouseButtons heldButtons(WPARAM keys)
{
    bimzel::MouseButtons held = 0;
    if (keys & MK_LBUTTON)
        held |= bimzel::buttonBit(bimzel::MouseButton::Left);
    if (keys & MK_RBUTTON)
        held |= bimzel::buttonBit(bimzel::MouseButton::Right);
    if (keys & MK_MBUTTON)
        held |= bimzel::buttonBit(bimzel::MouseButton::Middle);
    return held;
}

} // namespace

void TForm1::registerClass(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // No double-click messages: which press completes a double-click is the program's to tell, by one rule on
    // every platform.
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    if (!RegisterClassExW(&windowClass))
        Win32Error::throwLast(L"Registering the window class");
}

TForm1 *TForm1::make(HINSTANCE instance, Picture &picture, bool first, TForm1 **reference)
{
    std::unique_ptr<TForm1, void (*)(TForm1 *)> owner(new TForm1(instance, picture, first),
                                                      [](TForm1 *form) { delete form; });
    TForm1 *form = owner.get();
    form->createWindow();
    // From here on the window owns the form: destroying it deletes the form.
    form->m_ownedByWindow = true;
    owner.release();
    if (reference)
        *reference = form;
    try {
        form->dressWindow();
        form->FormCreate();
    } catch (...) {
        if (reference)
            *reference = nullptr;
        DestroyWindow(form->m_window);
        throw;
    }
    return form;
}

int TForm1::openCount()
{
    return static_cast<int>(openForms.size());
}

void TForm1::destroyAll()
{
    const std::vector<TForm1 *> forms(openForms.begin(), openForms.end());
    for (TForm1 *form : forms)
        DestroyWindow(form->m_window);
}

TForm1::TForm1(HINSTANCE instance, Picture &picture, bool first)
    : m_first(first), m_instance(instance), m_picture(picture),
      // The system's rectangle is centred on the first press.
      m_clicks(GetDoubleClickTime(), GetSystemMetrics(SM_CXDOUBLECLK) / 2)
{
}

void TForm1::createWindow()
{
    const DWORD exStyle = WS_EX_LAYERED | WS_EX_TOPMOST | (m_first ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW);
    // Sized for 96 DPI here, then for the DPI it turns out to have.
    if (!CreateWindowExW(exStyle, className, wide(bimzel::WindowTitle).c_str(), WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                         Width, Height, nullptr, nullptr, m_instance, this))
        Win32Error::throwLast(L"Creating a window");
    openForms.insert(this);
}

void TForm1::dressWindow()
{
    RECT placed{};
    GetWindowRect(m_window, &placed);
    m_position = screens::toLogical({placed.left, placed.top});
    showAtDpi(dpi::forWindow(m_window));
    switchTimer(true);
}

TForm1::~TForm1()
{
    openForms.erase(this);
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::show()
{
    ShowWindow(m_window, SW_SHOW);
}

LRESULT CALLBACK TForm1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *form = static_cast<TForm1 *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        form->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto *form = reinterpret_cast<TForm1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->m_window = nullptr;
        if (form->m_ownedByWindow)
            delete form;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may cross the system's frames back into the message loop. The form may be gone by now.
    try {
        return form->handleMessage(message, wParam, lParam);
    } catch (const Win32Error &error) {
        reportError(window, error.message());
    } catch (const std::exception &error) {
        reportError(window, wide(error.what()));
    }
    return 0;
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam != Timer1)
            break;
        Timer1Timer();
        return 0;
    case WM_DPICHANGED:
        dpiChanged(HIWORD(wParam));
        return 0;
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
        screens::forget();
        break;
    case WM_CLOSE:
        formClose();
        return 0;
    case WM_DESTROY:
        KillTimer(m_window, Timer1);
        return 0;
    default:
        if (handleMouse(message, wParam, lParam))
            return 0;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

bool TForm1::handleMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        pressed(buttonOf(message, WM_LBUTTONDOWN, WM_RBUTTONDOWN));
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        image1Release(buttonOf(message, WM_LBUTTONUP, WM_RBUTTONUP));
        return true;
    case WM_MOUSEMOVE:
        m_clicks.moved(messageDevicePointer());
        image1MouseMove(wParam);
        return true;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != m_window)
            captureLost();
        return true;
    default:
        return false;
    }
}

void TForm1::FormCreate()
{
    m_logic.formCreate();
    bimzel::openCommandLineWindows(commandLineArguments(), FirstForm, openCount,
                                   [](bimzel::Opening opening) { Form1->NewBimzel(opening); });
}

void TForm1::formClose()
{
    // The first window's closing ends the program, which then closes the rest.
    if (m_first)
        PostQuitMessage(0);
    else
        DestroyWindow(m_window);
}

void TForm1::showAtDpi(UINT dpi)
{
    m_dpi = dpi;
    Image1 = &m_picture.fitted({Width, Height}, dpi);
    Image1->pushTo(m_window);
}

void TForm1::dpiChanged(UINT dpi)
{
    // The system's suggested place is not taken: the window stays where the program keeps it, in logical units.
    screens::forget();
    showAtDpi(dpi);
    moveTo(m_position);
}

void TForm1::Timer1Timer()
{
#ifdef BIMZEL_FAULT_SWITCH
    if (this == Form1)
        bimzel::injectedFault("tick");
#endif
    moveTo(m_logic.tick(m_position, Width, Height, screens::layout().rect()));
}

void TForm1::NewBimzel(bimzel::Opening opening)
{
    opening.ensureRoom(openCount());
    TForm1 *form = make(m_instance, m_picture, false);
    const bimzel::Spawn spawn =
        bimzel::spawnPlace([] { return screens::layout().rect(); }, Width, Height, bimzel::processRandomSource());
    form->m_logic.headFor(spawn);
    // Placed before it is shown, so it is first seen where it belongs.
    form->moveTo(spawn.position);
    // Every window shown activated: Wine, where this program is tested, leaves a window shown without activation
    // to no window manager, which would then neither list it nor keep it above.
    form->show();
}

void TForm1::pressed(bimzel::MouseButton button)
{
    if (m_clicks.isSecondPress(button, messageDevicePointer(), static_cast<std::uint32_t>(GetMessageTime())))
        image1DoubleClick(button);
    else
        Image1MouseDown(button);
}

void TForm1::Image1MouseDown(bimzel::MouseButton button)
{
    m_logic.mouseDown(button, messagePointer(), m_position);
    followPointer();
}

void TForm1::image1DoubleClick(bimzel::MouseButton button)
{
    m_logic.doubleClick(button, messagePointer(), m_position);
    followPointer();
}

void TForm1::Image1MouseUp()
{
    switchTimer(m_logic.timerEnabled());
}

void TForm1::image1MouseMove(WPARAM keys)
{
    const bimzel::FormLogic::Follow follow = m_logic.pointerMoved(messagePointer(), heldButtons(keys));
    if (follow.moveTo)
        moveTo(*follow.moveTo);
    if (follow.end.ended)
        dragEnded(follow.end);
}

void TForm1::image1Release(bimzel::MouseButton button)
{
    const bimzel::FormLogic::DragEnd end = m_logic.released(button);
    if (end.ended)
        dragEnded(end);
}

void TForm1::captureLost()
{
    if (m_logic.pointerLost().ended)
        Image1MouseUp();
}

void TForm1::dragEnded(bimzel::FormLogic::DragEnd end)
{
    // Only this window's own capture: the thread's capture may belong to another window by now.
    if (GetCapture() == m_window)
        ReleaseCapture();
    Image1MouseUp();
    if (end.spawn)
        NewBimzel();
}

void TForm1::followPointer()
{
    // The pointer's moves and its release come here even off the window, however fast the pointer goes.
    if (m_logic.dragging())
        SetCapture(m_window);
    switchTimer(m_logic.timerEnabled());
}

void TForm1::switchTimer(bool on)
{
    // A running timer is left alone: setting it again would put off its next tick.
    if (on == m_timerRunning)
        return;
    if (on && !SetTimer(m_window, Timer1, bimzel::TickMilliseconds, nullptr))
        Win32Error::throwLast(L"Starting the window's timer");
    if (!on)
        KillTimer(m_window, Timer1);
    m_timerRunning = on;
}

void TForm1::moveTo(bimzel::Point logical)
{
    m_position = logical;
    const POINT device = screens::toDevice(logical);
    SetWindowPos(m_window, nullptr, device.x, device.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
