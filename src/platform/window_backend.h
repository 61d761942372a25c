// The SDL2 window: shows the visual page at the 4:3 aspect of the original
// monitor, scaled to fit with sharp pixels, and brings keys, the pointer and
// the left button in. It knows nothing of charts.
#pragma once

#include <memory>

#include "platform/display_backend.h"

namespace caelomap {

class WindowBackend : public DisplayBackend {
public:
    // Opens the window; throws std::runtime_error when no display can be had.
    WindowBackend();
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    KeyToken pollKey(const ScreenServices& screen) override;
    void visualPageChanged(const ScreenServices& screen) override;
    void beep() override;
    bool hasPointer() const override;
    void showPointer(bool shown) override;
    void movePointer(int x, int y) override;
    int buttonsDown() const override;
    ButtonPresses takeLeftPresses() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace caelomap
