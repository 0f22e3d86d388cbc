#pragma once

#include "EventHub.h"
#include "FormLogic.h"

#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

namespace x11 {

// A picture window the program makes on the X server itself: frameless, above the others, drawn by the server
// from one picture all windows share, and taking input only where the picture is. The toolkit waits on the server
// twice for every window it makes; this costs no wait at all, so a burst of windows reaches the window manager
// together, as fast as it can take them on.
class PictureWindow : public WindowEvents {
public:
    // Pointer positions are device pixels on the desktop; times are the X server's, in milliseconds.
    struct Input {
        std::function<void(bimzel::MouseButton button, bimzel::Point at, std::uint32_t timeMs)> pressed;
        std::function<void(bimzel::MouseButton button)> released;
        std::function<void(bimzel::Point at, bimzel::MouseButtons held)> moved;
        std::function<void()> closeRequested;
    };

    struct Look {
        QPoint position; // device pixels
        bool placed;     // false: the window manager chooses where it goes
        QImage picture;  // the whole window in device pixels, premultiplied
        std::vector<QRect> opaqueRuns;
        bool bounding; // cut the drawn outline to the picture too, for want of a compositor
        bool offTaskbar;
    };

    // True on an X11 display with 32-bit visuals, which translucent windows need.
    static bool possible();
    // Sends what the windows asked of the server so far now, not once the event loop comes round.
    static void flush();

    // Made, not mapped.
    PictureWindow(const Look &look, Input input);
    ~PictureWindow();
    PictureWindow(const PictureWindow &) = delete;
    PictureWindow &operator=(const PictureWindow &) = delete;

    std::uint32_t id() const { return m_id; }
    void setShape(const std::vector<QRect> &opaqueRuns, bool bounding);
    // The picture, and the window's size with it, for a screen of another scale; `at`: where it now stands.
    void setPicture(const QImage &picture, const std::vector<QRect> &opaqueRuns, bool bounding, QPoint at);
    void setIcon(const QIcon &icon);
    // Without the focus, the window manager is asked to leave it where it is. `activate` asks for the window to
    // be made active once it is mapped, as a window the user just opened is.
    void map(bool takeFocus, bool activate);
    // Asks again for the map of a window shown and not mapped: the window manager that was to map it is gone.
    void showAgain() override;

private:
    void handle(const void *xcbEvent) override;
    void mapped() override;
    void unmapped() override { m_mapped = false; }

    std::uint32_t m_id = 0;
    Input m_input;
    std::vector<QRect> m_opaqueRuns;
    bool m_activateOnMap = false;
    bool m_shown = false;
    bool m_mapped = false;
};

} // namespace x11
