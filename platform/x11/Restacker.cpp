#include "Restacker.h"

#include "Atoms.h"
#include "SelectionWatch.h"
#include "X11Connection.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

namespace x11 {

namespace {

// The root's property as 32-bit values.
std::vector<std::uint32_t> rootValues(xcb_connection_t *c, xcb_window_t root, const char *name)
{
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

} // namespace

std::unique_ptr<Restacker> Restacker::ifNeeded(xcb_connection_t *c, const QList<std::uint32_t> &windows)
{
    // A manager that was killed leaves its list of what it supports behind: only its selection says it runs.
    const bool managerRuns = SelectionWatch::windowManager().running();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::vector<std::uint32_t> supported =
        managerRuns ? rootValues(c, root, "_NET_SUPPORTED") : std::vector<std::uint32_t>{};
    const xcb_atom_t above = managerRuns ? atoms(c)[Above] : xcb_atom_t(XCB_ATOM_NONE);
    const bool keepsAbove = std::find(supported.begin(), supported.end(), above) != supported.end();
    if (!bimzel::KeepAbove<xcb_window_t>::needed(managerRuns, keepsAbove))
        return nullptr;
    auto restacker = std::make_unique<Restacker>(c);
    for (const std::uint32_t window : windows)
        restacker->add(window);
    // Those already up may have been mapped over meanwhile. A window not yet mapped is left alone: under i3, one
    // restacked before its map stood still until another window was mapped.
    if (!windows.isEmpty())
        restacker->raiseSoon();
    return restacker;
}

Restacker::Restacker(xcb_connection_t *c)
    : m_connection(c), m_root(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root)
{
    const uint32_t children = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &children);
}

Restacker::~Restacker()
{
    const uint32_t none = 0;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &none);
}

void Restacker::add(std::uint32_t window)
{
    m_topLevelOf[window] = window;
    m_ours.insert(window);
}

void Restacker::reparented(std::uint32_t window, std::uint32_t parent)
{
    const auto topLevel = m_topLevelOf.find(window);
    if (topLevel == m_topLevelOf.end())
        return;
    m_ours.erase(topLevel->second);
    topLevel->second = parent == m_root ? window : parent;
    m_ours.insert(topLevel->second);
}

void Restacker::remove(std::uint32_t window)
{
    const auto topLevel = m_topLevelOf.find(window);
    if (topLevel == m_topLevelOf.end())
        return;
    m_ours.erase(topLevel->second);
    m_topLevelOf.erase(topLevel);
}

bool Restacker::handle(const xcb_generic_event_t *event)
{
    switch (event->response_type & 0x7f) {
    case XCB_MAP_NOTIFY: {
        const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
        if (map->event != m_root)
            return false;
        if (!m_ours.contains(map->window) && m_stack.mapped(map->window, counts(map->window, map->override_redirect)))
            raiseSoon();
        return true;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        if (configure->event != m_root)
            return false;
        const bool raise = m_ours.contains(configure->window)
                               ? m_stack.ownConfigured(configure->window, configure->above_sibling,
                                                       m_ours.contains(configure->above_sibling))
                               : m_stack.configured(configure->window, configure->above_sibling,
                                                    counts(configure->window, configure->override_redirect));
        if (raise)
            raiseSoon();
        return true;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *destroy = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        if (destroy->event != m_root)
            return false;
        m_stack.gone(destroy->window);
        return true;
    }
    case XCB_REPARENT_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
        // Their event window comes first in each: the root's children are told of here only.
        return reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->event == m_root;
    default:
        return false;
    }
}

// Ordinary windows count; of those that the window manager does not manage, only its frames (which hold a
// window), not a menu or a tooltip. Found out once per window, with one wait on the server.
bool Restacker::counts(xcb_window_t window, bool overrideRedirect)
{
    if (!overrideRedirect)
        return true;
    if (const std::optional<bool> known = m_stack.counts(window))
        return *known;
    auto *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
    const bool frame = tree && tree->children_len > 0;
    std::free(tree);
    return frame;
}

void Restacker::raiseSoon()
{
    if (m_raisePending)
        return;
    m_raisePending = true;
    QMetaObject::invokeMethod(
        qGuiApp, [this] { raise(); }, Qt::QueuedConnection);
}

void Restacker::raise()
{
    m_raisePending = false;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    for (const std::uint32_t topLevel : m_ours)
        xcb_configure_window(m_connection, topLevel, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(m_connection);
}

} // namespace x11
