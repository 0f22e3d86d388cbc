#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

namespace x11 {

// Keeps the pointer's entering and leaving the program's windows from the toolkit. For each such crossing the
// toolkit asks the X server about every scrolling device and waits for the answer; with many windows gliding
// under a resting pointer, and a busy server, that wait stalled every window's steps. The windows do nothing on
// hover.
class CrossingFilter : public QAbstractNativeEventFilter {
public:
    // `ours` tells the program's windows from others. Only the first call installs the filter.
    static void install(std::function<bool(std::uint32_t window)> ours);
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

private:
    explicit CrossingFilter(std::function<bool(std::uint32_t)> ours);
    std::function<bool(std::uint32_t)> m_ours;
    std::uint8_t m_inputOpcode;
};

} // namespace x11
