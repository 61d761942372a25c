/*
 * Plays a key script in place of a person: each poll takes one step, or one count of an idle step,
 * and either returns its key or folds a click, wheel turn or drag into pending input. The two take
 * calls hand that input over and clear it. The constructor and pollKey both finish by skipping
 * spent idle steps, so scriptUsedUp() turns true as soon as the last step has been given.
 */
#include "platform/backends/headless_backend.h"

#include <ctime>
#include <ostream>
#include <string>
#include <utility>

#include "platform/pictures/screenshot_file.h"

namespace caelomap {

HeadlessBackend::HeadlessBackend(KeyScript script, bool pointer)
    : script_(std::move(script)), pointer_(pointer) {
    skipFinishedIdles();
}

// Moves past idle steps whose polls are all spent (idle 0 among them), so
// that the step at `next_` always has something left to give.
void HeadlessBackend::skipFinishedIdles() {
    while (next_ < script_.size() && script_[next_].kind == KeyScriptStep::Kind::Idle) {
        // Zero here means the idle step has not been started, so its count is loaded; with "idle
        // 0" it stays zero and the step is passed over.
        if (idleLeft_ == 0) idleLeft_ = script_[next_].count;
        if (idleLeft_ > 0) return;
        ++next_;
    }
}

bool HeadlessBackend::scriptUsedUp() const { return next_ >= script_.size(); }

KeyToken HeadlessBackend::pollKey(const ScreenServices& screen) {
    if (scriptUsedUp()) throw SessionEnded{};
    ++polls_;
    const KeyScriptStep& step = script_[next_];
    KeyToken result;
    switch (step.kind) {
        case KeyScriptStep::Kind::Key:
            result = step.key();
            ++next_;
            break;
        case KeyScriptStep::Kind::Click:
            // Presses add up until taken, but only the last position is kept.
            presses_.count += 1;
            presses_.lastX = step.x;
            presses_.lastY = step.y;
            ++next_;
            break;
        case KeyScriptStep::Kind::Screenshot: {
            const std::string message = saveScreenshot(screen, ".", std::time(nullptr));
            if (titleOut_ != nullptr) *titleOut_ << "caelomap: " << message << '\n';
            ++next_;
            break;
        }
        case KeyScriptStep::Kind::Idle:
            // The last empty poll must move next_ on itself, or skipFinishedIdles() would load the
            // same count again.
            if (--idleLeft_ == 0) ++next_;
            break;
        case KeyScriptStep::Kind::Wheel:
            // Turns between two takes are summed, so 3 and then -1 are reported as 2.
            gestures_.wheelSteps += static_cast<int>(step.count);
            gestures_.wheelX = step.x;
            gestures_.wheelY = step.y;
            ++next_;
            break;
        case KeyScriptStep::Kind::DragFrom:
            // The press alone reports nothing; the gesture appears with the DragTo step, one poll
            // later.
            dragFromX_ = step.x;
            dragFromY_ = step.y;
            ++next_;
            break;
        case KeyScriptStep::Kind::DragTo:
            gestures_.dragged = true;
            gestures_.fromX = dragFromX_;
            gestures_.fromY = dragFromY_;
            gestures_.toX = step.x;
            gestures_.toY = step.y;
            ++next_;
            break;
    }
    skipFinishedIdles();
    return result;
}

KeyToken HeadlessBackend::pollKeyBetweenSteps(const ScreenServices& screen) {
    if (scriptUsedUp()) return {};
    return pollKey(screen);
}

void HeadlessBackend::movePointer(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
}

ButtonPresses HeadlessBackend::takeLeftPresses() {
    return std::exchange(presses_, ButtonPresses{});
}

PointerGestures HeadlessBackend::takePointerGestures() {
    return std::exchange(gestures_, PointerGestures{});
}

}  // namespace caelomap
