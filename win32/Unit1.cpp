#include "Unit1.h"

#include "ErrorBox.h"
#include "Win32Error.h"

#include <windowsx.h>

#include <exception>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

TForm1 *Form1 = nullptr;

namespace {

const wchar_t className[] = L"TForm1";
const wchar_t title[] = L"Bimzel Simulator";

POINT pointOf(LPARAM lParam)
{
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

std::wstring widen(const char *text)
{
    std::wstring result;
    for (; *text; ++text)
        result += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return result;
}

} // namespace

void TForm1::registerClass(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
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

TForm1::TForm1(HINSTANCE instance, Picture &picture, bool firstForm, POINT position)
    : FirstForm(firstForm), picture_(picture)
{
    const DWORD exStyle = WS_EX_LAYERED | WS_EX_TOPMOST | (FirstForm ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW);
    // Sized for 96 DPI here; FormCreate sizes it for the DPI it turns out to have.
    if (!CreateWindowExW(exStyle, className, title, WS_POPUP, position.x, position.y, clientSize.cx, clientSize.cy,
                         nullptr, nullptr, instance, this))
        Win32Error::throwLast(L"Creating a window");
    try {
        FormCreate();
    } catch (...) {
        DestroyWindow(window_);
        throw;
    }
    if (FirstForm)
        Form1 = this;
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
    if (window_)
        DestroyWindow(window_);
}

void TForm1::show()
{
    ShowWindow(window_, SW_SHOW);
}

LRESULT CALLBACK TForm1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *form = static_cast<TForm1 *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto *form = reinterpret_cast<TForm1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may cross the system's frames back into the message loop.
    try {
        return form->handleMessage(message, wParam, lParam);
    } catch (const Win32Error &error) {
        showError(error.message());
    } catch (const std::exception &error) {
        showError(widen(error.what()));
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
        dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
        return 0;
    case WM_CLOSE:
        formClose();
        return 0;
    case WM_DESTROY:
        KillTimer(window_, Timer1);
        return 0;
    default:
        if (handleMouse(message, lParam))
            return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

bool TForm1::handleMouse(UINT message, LPARAM lParam)
{
    const POINT at = pointOf(lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        Image1MouseDown(MouseButton::Left, at);
        return true;
    // With CS_DBLCLKS the second press of a quick pair comes as a double-click; for these buttons it is a press.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        Image1MouseDown(MouseButton::Right, at);
        return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        Image1MouseDown(MouseButton::Middle, at);
        return true;
    case WM_LBUTTONDBLCLK:
        image1DoubleClick(at);
        return true;
    case WM_LBUTTONUP:
        Image1MouseUp(MouseButton::Left, at);
        return true;
    case WM_RBUTTONUP:
        Image1MouseUp(MouseButton::Right, at);
        return true;
    case WM_MBUTTONUP:
        Image1MouseUp(MouseButton::Middle, at);
        return true;
    case WM_MOUSEMOVE:
        image1MouseMove(at);
        return true;
    case WM_CAPTURECHANGED:
        captureChanged();
        return true;
    default:
        return false;
    }
}

void TForm1::FormCreate()
{
    showAtDpi(dpi::forWindow(window_));
    if (!SetTimer(window_, Timer1, tickMilliseconds, nullptr))
        Win32Error::throwLast(L"Starting the window's timer");
}

void TForm1::formClose()
{
    // The first window's closing ends the program, which then closes the rest.
    if (FirstForm)
        PostQuitMessage(0);
    else
        DestroyWindow(window_);
}

void TForm1::showAtDpi(UINT dpi)
{
    dpi_ = dpi;
    Image1 = &picture_.fitted(clientSize, dpi);
    Image1->pushTo(window_);
}

void TForm1::dpiChanged(UINT dpi, const RECT &suggested)
{
    // The window's own size at the new DPI, at the place the system suggests.
    showAtDpi(dpi);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- Handlers for the window logic ---------------------------------------------------------------------------------
// Until the window logic is wired in, the windows stand still and presses do nothing.

void TForm1::Timer1Timer()
{
    // Hook: one motion step of this window (dirX, dirY) inside the desktop rectangle, then the move.
}

void TForm1::NewBimzel()
{
    // Hook: another window at a place the placement logic picks, heading where it picks.
}

void TForm1::Image1MouseDown(MouseButton, POINT)
{
    // Hook: stop and start a drag (SetCapture); the right button also reverses the heading.
}

void TForm1::Image1MouseUp(MouseButton, POINT)
{
    // Hook: the drag ends (ReleaseCapture) and the window moves on from where it was dropped.
}

void TForm1::image1DoubleClick(POINT)
{
    // Hook: the left button's second press of a double-click; NewBimzel when the window logic says so.
}

void TForm1::image1MouseMove(POINT)
{
    // Hook: a dragged window follows the pointer.
}

void TForm1::captureChanged()
{
    // Hook: a drag that lost the mouse to someone else ends here.
}
