#pragma once

#include "DoubleClick.h"
#include "Dpi.h"
#include "FittedImage.h"
#include "FormLogic.h"
#include "Picture.h"
#include "Tunables.h"
#include "WindowLimit.h"

#include <windows.h>

// One picture window: frameless, top-most, layered, its content the picture with per-pixel alpha, so that
// presses on fully transparent pixels reach whatever is behind it. The shared core decides what it does; the
// window carries that out. Positions and sizes are in logical units, device pixels only at the system's edge.
class TForm1 {
public:
    // Creates a window and runs its creation handler, with *reference naming the window while that runs. If the
    // handler throws, the window is gone and *reference cleared. The window deletes itself when destroyed.
    static TForm1 *make(HINSTANCE instance, Picture &picture, bool first, TForm1 **reference = nullptr);
    static void registerClass(HINSTANCE instance);
    static int openCount();
    // Before the picture goes: every window shows one of its images.
    static void destroyAll();

    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    // Shown activated: a window shown without activation is one the window manager never takes on under Wine.
    void show();
    void NewBimzel(bimzel::Opening opening = {});

    static constexpr int Width = bimzel::WindowWidth;
    static constexpr int Height = bimzel::WindowHeight;

private:
    TForm1(HINSTANCE instance, Picture &picture, bool first);
    ~TForm1();

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool handleMouse(UINT message, WPARAM wParam, LPARAM lParam);

    void createWindow();
    void dressWindow();
    void FormCreate();
    void formClose();
    void showAtDpi(UINT dpi);
    void dpiChanged(UINT dpi);

    void Timer1Timer();
    void Image1MouseDown(bimzel::MouseButton button);
    void Image1MouseUp();
    void image1DoubleClick(bimzel::MouseButton button);
    void image1MouseMove(WPARAM keys);
    void image1Release(bimzel::MouseButton button);
    void captureLost();
    void dragEnded(bimzel::FormLogic::DragEnd end);
    void pressed(bimzel::MouseButton button);

    void followPointer();
    void switchTimer(bool on);
    void moveTo(bimzel::Point logical);

    static constexpr UINT_PTR Timer1 = 1;

    const bool m_first; // the first window: it has the taskbar button, and its closing ends the program
    HINSTANCE m_instance;
    HWND m_window = nullptr;
    Picture &m_picture;
    const FittedImage *Image1 = nullptr; // the window's content, shared with every window at the same DPI
    UINT m_dpi = dpi::standard;
    bimzel::FormLogic m_logic;
    bimzel::DoubleClick m_clicks;
    bimzel::Point m_position; // where this program last put the window
    bool m_timerRunning = false;
    bool m_ownedByWindow = false;
};

// The first window, while it exists.
extern TForm1 *Form1;
// True until the first window that finds any argument on the command line has read them.
extern bool FirstForm;
