#pragma once

#include "Surface.h"

class PictureView;
class QWidget;

// The picture painted on the toolkit's own window, shaped on X11 so that clicks on its clear pixels reach the
// window behind: for displays without translucent X windows, and for platforms other than X11.
class ToolkitSurface : public Surface {
public:
    ToolkitSurface(QWidget *form, PictureView *view, Input input);

    std::uint32_t id() const override;
    void keepOffTaskbar() override;
    void goingTo(bimzel::Point) override {}
    void setIcon(const QIcon &) override {}
    void nativeEvent(const QByteArray &eventType, void *message) override;
    bool paintedByToolkit() const override { return true; }

    void makeWindow() override;
    void showWindow(bool activate) override;
    bool mappedOrHidden() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void compositorChanged() override { redress(); }

private:
    void connectView(PictureView *view, Input input);
    // Gives the window its click-through shape for the ratio it is shown at; cheap when nothing changed, so it
    // is called before every paint.
    void dress();
    void redress();

    QWidget *m_form;
    double m_shapedRatio = 0;
    bool m_shapedBounding = false;
};
