#include "PictureWindow.h"

#include "Atoms.h"
#include "EventHub.h"
#include "Shapes.h"
#include "Tunables.h"
#include "X11Connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <xcb/xcb.h>

namespace x11 {

namespace {

// What every picture window shares, made with the first one.
struct Shared {
    xcb_connection_t *c = nullptr;
    xcb_screen_t *screen = nullptr;
    xcb_visualid_t visual = 0;
    xcb_colormap_t colormap = 0;
    std::array<xcb_atom_t, AtomCount> atoms{};
    QHash<qint64, xcb_pixmap_t> pictures;
    // The time of the user's last press or release, which a request to activate a window carries.
    std::uint32_t lastUserTime = 0;
};

xcb_visualid_t argbVisual(const xcb_screen_t *screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        if (depths.data->depth != 32)
            continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                return visuals.data->visual_id;
        }
    }
    return 0;
}

Shared &shared()
{
    static Shared s = [] {
        Shared made;
        // Everything a window refers to goes out on the connection the window is made on: requests on two
        // connections may reach the server in either order.
        made.c = EventHub::instance().connection();
        made.screen = xcb_setup_roots_iterator(xcb_get_setup(made.c)).data;
        made.visual = argbVisual(made.screen);
        made.colormap = xcb_generate_id(made.c);
        xcb_create_colormap(made.c, XCB_COLORMAP_ALLOC_NONE, made.colormap, made.screen->root, made.visual);
        made.atoms = atoms(made.c);
        return made;
    }();
    return s;
}

// One pixmap per picture for all windows: neither the program nor the server holds a picture per window, and no
// repaint involves the program.
xcb_pixmap_t sharedPicture(Shared &s, const QImage &image)
{
    xcb_pixmap_t pixmap = s.pictures.value(image.cacheKey());
    if (pixmap)
        return pixmap;
    pixmap = xcb_generate_id(s.c);
    xcb_create_pixmap(s.c, 32, pixmap, s.screen->root, uint16_t(image.width()), uint16_t(image.height()));
    const xcb_gcontext_t gc = xcb_generate_id(s.c);
    xcb_create_gc(s.c, gc, pixmap, 0, nullptr);
    // In bands, so that no request passes the server's size limit however large the scale.
    const int bandRows = std::max(1, int(60000 / image.bytesPerLine()));
    for (int top = 0; top < image.height(); top += bandRows) {
        const int rows = std::min(bandRows, image.height() - top);
        xcb_put_image(s.c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(image.width()), uint16_t(rows), 0,
                      int16_t(top), 0, 32, uint32_t(rows * image.bytesPerLine()), image.constScanLine(top));
    }
    xcb_free_gc(s.c, gc);
    s.pictures.insert(image.cacheKey(), pixmap);
    return pixmap;
}

// Instance and class, as the toolkit names its own windows, so that desktops match the windows to the program.
QByteArray windowClass()
{
    QString instance = qEnvironmentVariable("RESOURCE_NAME");
    if (instance.isEmpty())
        instance = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    return instance.toLocal8Bit() + '\0' + QCoreApplication::applicationName().toLocal8Bit() + '\0';
}

QByteArray hostName()
{
    std::array<char, 256> name{};
    return gethostname(name.data(), name.size() - 1) == 0 ? QByteArray(name.data()) : QByteArray();
}

// A fixed size: the window's size changes only with the scale of its screen, and then the program sets it.
void setSizeHints(Shared &s, xcb_window_t id, bool placed, QPoint position, QSize size)
{
    // Flags (user-given position when placed, user-given size, fixed size), position, size, least and most size.
    const uint32_t w = uint32_t(size.width()), h = uint32_t(size.height());
    const std::array<uint32_t, 18> sizeHints{
        (placed ? 1u : 0u) | 2 | 16 | 32, uint32_t(position.x()), uint32_t(position.y()), w, h, w, h, w, h};
    xcb_change_property(s.c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        uint32_t(sizeHints.size()), sizeHints.data());
}

void setProperties(Shared &s, xcb_window_t id, const PictureWindow::Look &look, QSize size)
{
    const auto put = [&s, id](xcb_atom_t name, xcb_atom_t type, uint8_t format, std::size_t length, const void *data) {
        xcb_change_property(s.c, XCB_PROP_MODE_REPLACE, id, name, type, format, uint32_t(length), data);
    };
    static const QByteArray title(bimzel::WindowTitle);
    static const QByteArray wmClass = windowClass();
    static const QByteArray machine = hostName();
    put(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.size(), title.constData());
    put(s.atoms[NetName], s.atoms[Utf8], 8, title.size(), title.constData());
    put(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.size(), wmClass.constData());
    put(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, machine.size(), machine.constData());
    setSizeHints(s, id, look.placed, look.position, size);
    const std::array<uint32_t, 9> hints{1 | 2, 1, 1}; // takes the focus when given it; starts in the normal state
    put(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints.size(), hints.data());
    const std::array<uint32_t, 5> motif{2, 0, 0, 0, 0}; // decorations given, and none
    put(s.atoms[MotifHints], s.atoms[MotifHints], 32, motif.size(), motif.data());
    put(s.atoms[WindowType], XCB_ATOM_ATOM, 32, 1, &s.atoms[TypeNormal]);
    // The second is the older name some managers read.
    const std::array<xcb_atom_t, 3> states{s.atoms[Above], s.atoms[StaysOnTop], s.atoms[SkipTaskbar]};
    put(s.atoms[State], XCB_ATOM_ATOM, 32, look.offTaskbar ? 3 : 2, states.data());
    const uint32_t pid = uint32_t(getpid());
    put(s.atoms[Pid], XCB_ATOM_CARDINAL, 32, 1, &pid);
    put(s.atoms[Protocols], XCB_ATOM_ATOM, 32, 1, &s.atoms[DeleteWindow]);
}

// The wheel and the buttons past the third are no presses of the program's.
std::optional<bimzel::MouseButton> buttonOf(uint8_t detail)
{
    switch (detail) {
    case 1:
        return bimzel::MouseButton::Left;
    case 2:
        return bimzel::MouseButton::Middle;
    case 3:
        return bimzel::MouseButton::Right;
    default:
        return std::nullopt;
    }
}

bimzel::MouseButtons heldButtons(uint16_t state)
{
    bimzel::MouseButtons held = 0;
    if (state & XCB_BUTTON_MASK_1)
        held |= bimzel::buttonBit(bimzel::MouseButton::Left);
    if (state & XCB_BUTTON_MASK_2)
        held |= bimzel::buttonBit(bimzel::MouseButton::Middle);
    if (state & XCB_BUTTON_MASK_3)
        held |= bimzel::buttonBit(bimzel::MouseButton::Right);
    return held;
}

} // namespace

bool PictureWindow::possible()
{
    // The display's visuals do not change while the program runs: look once.
    static const bool possible = [] {
        xcb_connection_t *c = connection();
        return c && argbVisual(xcb_setup_roots_iterator(xcb_get_setup(c)).data) != 0;
    }();
    return possible;
}

void PictureWindow::flush()
{
    if (possible())
        xcb_flush(shared().c);
}

PictureWindow::PictureWindow(const Look &look, Input input) : m_input(std::move(input)), m_opaqueRuns(look.opaqueRuns)
{
    Shared &s = shared();
    m_id = xcb_generate_id(s.c);
    // Button motion only: the pointer is followed only while a press drags the window.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_BUTTON_PRESS |
                            XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION;
    const std::array<uint32_t, 4> values{sharedPicture(s, look.picture), 0, events, s.colormap};
    const QSize size = look.picture.size();
    xcb_create_window(s.c, 32, m_id, s.screen->root, int16_t(look.position.x()), int16_t(look.position.y()),
                      uint16_t(size.width()), uint16_t(size.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, s.visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values.data());
    setShape(look.opaqueRuns, look.bounding);
    setProperties(s, m_id, look, size);
    EventHub::instance().addWindow(m_id, this);
}

PictureWindow::~PictureWindow()
{
    EventHub &hub = EventHub::instance();
    hub.removeWindow(m_id);
    xcb_destroy_window(shared().c, m_id);
    hub.flushSoon();
}

void PictureWindow::setShape(const std::vector<QRect> &opaqueRuns, bool bounding)
{
    xcb_connection_t *c = shared().c;
    m_opaqueRuns = opaqueRuns;
    x11::setShape(c, m_id, opaqueRuns, bounding);
    EventHub::instance().flushSoon();
}

void PictureWindow::setPicture(const QImage &picture, const std::vector<QRect> &opaqueRuns, bool bounding, QPoint at)
{
    Shared &s = shared();
    const QSize size = picture.size();
    setSizeHints(s, m_id, true, at, size);
    const uint32_t extent[] = {uint32_t(size.width()), uint32_t(size.height())};
    xcb_configure_window(s.c, m_id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, extent);
    const uint32_t background = sharedPicture(s, picture);
    xcb_change_window_attributes(s.c, m_id, XCB_CW_BACK_PIXMAP, &background);
    xcb_clear_area(s.c, 0, m_id, 0, 0, 0, 0);
    setShape(opaqueRuns, bounding);
}

void PictureWindow::setIcon(const QIcon &icon)
{
    Shared &s = shared();
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        sizes = {{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
    // Each image as its width, its height and its pixels, unpremultiplied, one to a 32-bit value.
    std::vector<uint32_t> data;
    for (const QSize &size : sizes) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        data.push_back(uint32_t(image.width()));
        data.push_back(uint32_t(image.height()));
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
            data.insert(data.end(), row, row + image.width());
        }
    }
    xcb_change_property(s.c, XCB_PROP_MODE_REPLACE, m_id, s.atoms[NetIcon], XCB_ATOM_CARDINAL, 32,
                        uint32_t(data.size()), data.data());
    EventHub::instance().flushSoon();
}

void PictureWindow::map(bool takeFocus, bool activate)
{
    Shared &s = shared();
    if (!takeFocus) {
        const uint32_t never = 0; // no user action ever happened in the window: the manager leaves the focus be
        xcb_change_property(s.c, XCB_PROP_MODE_REPLACE, m_id, s.atoms[UserTime], XCB_ATOM_CARDINAL, 32, 1, &never);
    }
    m_activateOnMap = activate;
    m_shown = true;
    xcb_map_window(s.c, m_id);
    // Windows shown together leave together, in one write.
    EventHub::instance().flushSoon();
}

void PictureWindow::showAgain()
{
    if (m_shown && !m_mapped)
        xcb_map_window(shared().c, m_id);
}

void PictureWindow::mapped()
{
    Shared &s = shared();
    m_mapped = true;
    setInputShapeAfterMap(s.c, m_id, m_opaqueRuns);
    if (m_activateOnMap) {
        m_activateOnMap = false;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_id;
        message.type = s.atoms[ActiveWindow];
        message.data.data32[0] = 1; // asked by an application
        message.data.data32[1] = s.lastUserTime;
        xcb_send_event(s.c, 0, s.screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
    }
    EventHub::instance().flushSoon();
}

void PictureWindow::handle(const void *xcbEvent)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(xcbEvent);
    Shared &s = shared();
    switch (event->response_type & 0x7f) {
    case XCB_BUTTON_PRESS: {
        const auto *press = static_cast<const xcb_button_press_event_t *>(xcbEvent);
        s.lastUserTime = press->time;
        if (const auto button = buttonOf(press->detail); button && m_input.pressed)
            m_input.pressed(*button, {press->root_x, press->root_y}, press->time);
        break;
    }
    case XCB_BUTTON_RELEASE: {
        const auto *release = static_cast<const xcb_button_release_event_t *>(xcbEvent);
        s.lastUserTime = release->time;
        if (const auto button = buttonOf(release->detail); button && m_input.released)
            m_input.released(*button);
        break;
    }
    case XCB_MOTION_NOTIFY: {
        const auto *motion = static_cast<const xcb_motion_notify_event_t *>(xcbEvent);
        if (m_input.moved)
            m_input.moved({motion->root_x, motion->root_y}, heldButtons(motion->state));
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto *message = static_cast<const xcb_client_message_event_t *>(xcbEvent);
        if (message->type == s.atoms[Protocols] && message->data.data32[0] == s.atoms[DeleteWindow] &&
            m_input.closeRequested)
            m_input.closeRequested();
        break;
    }
    default:
        break;
    }
}

} // namespace x11
