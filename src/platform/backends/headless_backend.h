// The backend without a window: keys and clicks come from a key script, the
// pages stay in memory for whoever wants them at the end of the run.
#pragma once

#include <cstddef>
#include <iosfwd>

#include "platform/backends/key_script.h"
#include "platform/machine/display_backend.h"

namespace caelomap {

class HeadlessBackend : public DisplayBackend {
public:
    // `pointer`: whether a pointer device (and so a mouse driver) is present.
    HeadlessBackend(KeyScript script, bool pointer);

    // The next step of the script: a key, or "" for an idle poll, a click
    // (which registers a left-button press) or the screenshot key (which saves
    // the screenshot a window would, in the current folder). Throws
    // SessionEnded once the script is used up.
    KeyToken pollKey(const ScreenServices& screen) override;
    // The same, except that a used-up script answers with no key: the end of
    // input never cuts a grid off half drawn, and the run ends at the next
    // poll that waits for a key.
    KeyToken pollKeyBetweenSteps(const ScreenServices& screen) override;
    void beep() override { ++beeps_; }
    bool hasPointer() const override { return pointer_; }
    void showPointer(bool shown) override { pointerShown_ = shown; }
    void movePointer(int x, int y) override;
    int buttonsDown() const override { return 0; }  // a scripted click is pressed and released
    ButtonPresses takeLeftPresses() override;
    PointerGestures takePointerGestures() override;

    bool pointerShown() const { return pointerShown_; }
    int pointerX() const { return pointerX_; }
    int pointerY() const { return pointerY_; }
    int beeps() const { return beeps_; }
    long polls() const { return polls_; }  // polls the script answered
    bool scriptUsedUp() const;

    // Writes what a window's title would show after each screenshot key
    // ("Saved NAME" or the failure) as a line to `out`, when given, as it
    // happens.
    void reportTitleMessagesTo(std::ostream* out) { titleOut_ = out; }

private:
    void skipFinishedIdles();

    KeyScript script_;
    std::size_t next_ = 0;
    long idleLeft_ = 0;  // empty polls still due from the current idle step
    bool pointer_;
    bool pointerShown_ = false;
    int pointerX_ = 0;
    int pointerY_ = 0;
    int beeps_ = 0;
    long polls_ = 0;
    ButtonPresses presses_;
    PointerGestures gestures_;
    int dragFromX_ = 0;  // where the drag being made was pressed
    int dragFromY_ = 0;
    std::ostream* titleOut_ = nullptr;
};

}  // namespace caelomap
