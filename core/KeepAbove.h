#pragma once

#include <optional>
#include <unordered_map>

namespace bimzel {

// Where no window manager keeps windows above the others (none runs, or one that has no such state), the program
// keeps its own windows above: it raises them whenever another top-level window is mapped or changes its place
// in the stack, and at no other time, since raising its own windows is itself a change in the stack. Windows
// that pop up over everything for a moment (menus, tooltips) are left above: only ordinary windows count, and the
// frames a window manager puts them in.
template <typename Window> class KeepAbove {
public:
    static bool needed(bool managerRuns, bool managerKeepsAbove) { return !managerRuns || !managerKeepsAbove; }

    // Another top-level window was mapped: true when the program's windows are to be raised.
    bool mapped(const Window &window, bool counts)
    {
        m_known.insert_or_assign(window, Known{counts, {}, false});
        return counts;
    }
    // Another top-level window was configured, standing on `sibling` now: true when the program's windows are to
    // be raised, because its place in the stack changed (or was not known), not when it only moved.
    bool configured(const Window &window, const Window &sibling, bool counts)
    {
        auto [known, added] = m_known.try_emplace(window, Known{counts, sibling, true});
        if (!added && known->second.placed && known->second.standsOn == sibling)
            return false;
        known->second.standsOn = sibling;
        known->second.placed = true;
        return known->second.counts;
    }
    // Whether a window counts, once found out.
    std::optional<bool> counts(const Window &window) const
    {
        const auto known = m_known.find(window);
        return known == m_known.end() ? std::nullopt : std::optional<bool>(known->second.counts);
    }
    // One of the program's own windows was configured, standing on `sibling` now, another of its own or not: true
    // when it was put below another's window since the last time (by a window manager that restacks everything
    // its own way). Among its own windows the order does not matter, and a raise that leaves one where it stood
    // changes nothing, so raising comes to rest.
    bool ownConfigured(const Window &window, const Window &sibling, bool siblingIsOwn)
    {
        return !siblingIsOwn && configured(window, sibling, true);
    }
    void gone(const Window &window) { m_known.erase(window); }

private:
    struct Known {
        bool counts;
        Window standsOn;
        bool placed;
    };
    std::unordered_map<Window, Known> m_known;
};

} // namespace bimzel
