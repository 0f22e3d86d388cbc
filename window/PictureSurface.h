#pragma once

#include "PictureWindow.h"
#include "Surface.h"

#include <memory>

class PictureView;
class QWidget;
class WindowMover;

// The picture on a window the program makes on the X server itself, which the server draws from one picture all
// windows share. The toolkit's window only keeps the place it is to be shown at, and is never made.
class PictureSurface : public Surface {
public:
    PictureSurface(QWidget *form, PictureView *view, WindowMover &mover, Input input);
    ~PictureSurface() override;

    std::uint32_t id() const override;
    void keepOffTaskbar() override { m_offTaskbar = true; }
    void goingTo(bimzel::Point position) override;
    void setIcon(const QIcon &icon) override;
    void nativeEvent(const QByteArray &, void *) override {}
    bool paintedByToolkit() const override { return false; }

    void makeWindow() override;
    void showWindow(bool activate) override;
    bool mappedOrHidden() const override;

protected:
    void compositorChanged() override;

private:
    x11::PictureWindow::Input windowInput();

    QWidget *m_form;
    WindowMover &m_mover;
    Input m_input;
    std::unique_ptr<x11::PictureWindow> m_window;
    double m_scale = 0;
    bool m_bounding = false;
    bool m_offTaskbar = false;
};
