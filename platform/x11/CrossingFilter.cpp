/*
 * Hides the X input extension's enter and leave events, for windows the given callback claims,
 * from the toolkit. The first install call made while a connection exists creates the one filter
 * for the run. The constructor looks up the extension's major opcode once, and every generic event
 * is then matched against that opcode.
 */
#include "CrossingFilter.h"

#include "X11Connection.h"

#include <QGuiApplication>
#include <X11/extensions/XI2proto.h>
#include <cstdlib>
#include <cstring>

namespace x11 {
namespace {

std::uint8_t inputExtensionOpcode()
{
    xcb_connection_t *c = connection();
    static const char name[] = "XInputExtension";
    auto *reply = xcb_query_extension_reply(c, xcb_query_extension(c, std::strlen(name), name), nullptr);
    // Zero when the extension is absent or the query failed; the filter then passes every event
    // on.
    const std::uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

} // namespace

void CrossingFilter::install(std::function<bool(std::uint32_t window)> ours)
{
    // For the rest of the run, as the toolkit's own filters are.
    static CrossingFilter *filter = nullptr;
    if (!filter && connection()) {
        filter = new CrossingFilter(std::move(ours));
        qGuiApp->installNativeEventFilter(filter);
    }
}

CrossingFilter::CrossingFilter(std::function<bool(std::uint32_t)> ours)
    : m_ours(std::move(ours)), m_inputOpcode(inputExtensionOpcode())
{
}

bool CrossingFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_inputOpcode || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks an event another client sent; extension events arrive as generic
    // events.
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto *input = reinterpret_cast<const xXIEnterEvent *>(event);
    return input->extension == m_inputOpcode && (input->evtype == XI_Enter || input->evtype == XI_Leave) &&
           m_ours(input->event);
}

} // namespace x11
