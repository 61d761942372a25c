// A backend for unit tests: keys queued by the test, a pointer that can be
// switched on, presses queued by the test, and counters of what the display
// asked of it. Its key poll throws SessionEnded once the queue is empty and
// `endWhenEmpty` is set (the default), so a routine waiting for a key ends.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "platform/machine/display_backend.h"

namespace caelomap::testing {

class FakeBackend : public DisplayBackend {
public:
    explicit FakeBackend(bool pointer = false) : pointer_(pointer) {}

    // Queues keys: each element is one KeyToken ("" is an empty poll).
    void queueKeys(std::initializer_list<KeyToken> keys) {
        for (const auto& k : keys) keys_.push_back(k);
    }
    // Queues each character of `text` as one key.
    void type(const std::string& text) {
        for (char c : text) keys_.push_back(KeyToken(1, c));
    }
    void queuePress(int x, int y) {
        presses_.count += 1;
        presses_.lastX = x;
        presses_.lastY = y;
    }

    KeyToken pollKey(const ScreenServices&) override {
        ++polls;
        if (keys_.empty()) {
            if (endWhenEmpty) throw SessionEnded{};
            return {};
        }
        KeyToken k = std::move(keys_.front());
        keys_.pop_front();
        return k;
    }
    void visualPageChanged(const ScreenServices&) override { ++pageChanges; }
    void beep() override { ++beeps; }
    bool hasPointer() const override { return pointer_; }
    void showPointer(bool shown) override { pointerShown = shown; }
    void movePointer(int x, int y) override {
        pointerX = x;
        pointerY = y;
        ++pointerMoves;
    }
    int buttonsDown() const override { return 0; }
    ButtonPresses takeLeftPresses() override { return std::exchange(presses_, ButtonPresses{}); }

    bool endWhenEmpty = true;
    int polls = 0;
    int pageChanges = 0;
    int beeps = 0;
    bool pointerShown = false;
    int pointerX = -1;
    int pointerY = -1;
    int pointerMoves = 0;

private:
    bool pointer_;
    std::deque<KeyToken> keys_;
    ButtonPresses presses_;
};

}  // namespace caelomap::testing
