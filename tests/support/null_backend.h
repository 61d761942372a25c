// A backend with nothing behind it: no window, no pointer, no sound, and a
// keyboard whose every poll gives the same answer (by default no key).
#pragma once

#include <utility>

#include "platform/machine/display_backend.h"

namespace caelomap::testing {

class NullBackend : public DisplayBackend {
public:
    explicit NullBackend(KeyToken answer = {}) : answer_(std::move(answer)) {}

    KeyToken pollKey(const ScreenServices&) override { return answer_; }
    void beep() override {}
    bool hasPointer() const override { return false; }
    void showPointer(bool) override {}
    void movePointer(int, int) override {}
    int buttonsDown() const override { return 0; }
    ButtonPresses takeLeftPresses() override { return {}; }

private:
    KeyToken answer_;
};

}  // namespace caelomap::testing
