#pragma once

#include <unordered_set>

namespace bimzel {

// One "Error" box at a time for each failing source (a window): a handler that fails on every tick would
// otherwise open a box a tick, and the user could never close them as fast. A failure from a source whose box is
// still waiting or open shows nothing, and says nothing on stderr either; once that box is closed, the next
// failure shows again.
template <typename Source> class ErrorBoxes {
public:
    // True when the failure is to be shown.
    bool open(const Source &source) { return m_open.insert(source).second; }
    void closed(const Source &source) { m_open.erase(source); }

private:
    std::unordered_set<Source> m_open;
};

} // namespace bimzel
