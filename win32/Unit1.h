#pragma once

#include "Dpi.h"
#include "FittedImage.h"
#include "Picture.h"

#include <windows.h>

enum class MouseButton { Left, Right, Middle };

// One picture window: frameless, top-most, layered, its content the picture with per-pixel alpha, so that
// presses on fully transparent pixels reach whatever is behind it.
class TForm1 {
public:
    // The first window carries the taskbar button and the icon, and its closing ends the program; the others are
    // tool windows. position is in screen pixels, or CW_USEDEFAULT for the system's choice.
    TForm1(HINSTANCE instance, Picture &picture, bool firstForm, POINT position);
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;
    ~TForm1();

    static void registerClass(HINSTANCE instance);
    HWND handle() const { return window_; }
    // Shown activated: a window shown without activation is one the window manager never takes on under Wine.
    void show();

    const bool FirstForm;
    // The heading on each axis, -1 or 1; the motion logic sets them.
    int dirX = 1;
    int dirY = 1;

private:
    static constexpr UINT_PTR Timer1 = 1;
    static constexpr UINT tickMilliseconds = 10;
    static constexpr SIZE clientSize{150, 137}; // logical units

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool handleMouse(UINT message, LPARAM lParam);

    void FormCreate();
    void formClose();
    void showAtDpi(UINT dpi);
    void dpiChanged(UINT dpi, const RECT &suggested);

    void Timer1Timer();
    void NewBimzel();
    void Image1MouseDown(MouseButton button, POINT at);
    void Image1MouseUp(MouseButton button, POINT at);
    void image1DoubleClick(POINT at);
    void image1MouseMove(POINT at);
    void captureChanged();

    HWND window_ = nullptr;
    Picture &picture_;
    const FittedImage *Image1 = nullptr; // the window's content, shared with every window at the same DPI
    UINT dpi_ = dpi::standard;
};

// The first window, while it exists.
extern TForm1 *Form1;
