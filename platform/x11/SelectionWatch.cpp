/*
 * Finds which client owns the manager selection named by a prefix plus the default screen's
 * number, then has the XFIXES extension report each change of owner. The event filter records the
 * new owner and emits changed only when it differs from the one held. Without a connection nothing
 * is watched and running stays false. Without XFIXES the owner is read once and never updated.
 */
#include "SelectionWatch.h"

#include "X11Connection.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xfixes.h>

namespace x11 {

SelectionWatch &SelectionWatch::compositor()
{
    // Made on the first call and never deleted, so the filter it may install stays valid for the
    // whole run.
    static auto *watch = new SelectionWatch("_NET_WM_CM_S");
    return *watch;
}

SelectionWatch &SelectionWatch::windowManager()
{
    static auto *watch = new SelectionWatch("WM_S");
    return *watch;
}

SelectionWatch::SelectionWatch(const char *prefix)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    int screenNumber = 0;
    // For "host:0.1" the screen is 1. For "host.lan:0" the last dot comes before the colon, so the
    // screen stays 0.
    if (const char *display = std::getenv("DISPLAY")) {
        if (const char *dot = std::strrchr(display, '.'); dot && std::strchr(display, ':') < dot)
            screenNumber = std::atoi(dot + 1);
    }
    // With prefix "WM_S" and screen 1, this interns "WM_S1".
    m_selection = atom((prefix + std::to_string(screenNumber)).c_str());

    auto owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr);
    m_owner = owner ? owner->owner : XCB_NONE;
    std::free(owner);

    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    // The version must be agreed before XFIXES requests such as the selection input below are
    // used.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    m_xfixesEventBase = xfixes->first_event;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_xfixes_select_selection_input(c, root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    qGuiApp->installNativeEventFilter(this);
}

bool SelectionWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // An event base of zero means XFIXES was absent and no notices were asked for.
    if (eventType != "xcb_generic_event_t" || m_xfixesEventBase == 0)
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != m_xfixesEventBase + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    auto *notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(event);
    if (notify->selection != m_selection)
        return false;
    if (notify->owner != m_owner) {
        m_owner = notify->owner;
        emit changed();
    }
    // Always false, so the toolkit and other filters still get the event.
    return false;
}

} // namespace x11
