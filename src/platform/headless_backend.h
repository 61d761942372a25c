// The backend without a window: keys and clicks come from a key script, the
// pages stay in memory for whoever wants them at the end of the run.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/display_backend.h"
#include "platform/key_script.h"

namespace caelomap {

class HeadlessBackend : public DisplayBackend {
public:
    // `pointer`: whether a pointer device (and so a mouse driver) is present.
    HeadlessBackend(KeyScript script, bool pointer);

    // The next step of the script: a key, or "" for an idle poll or a click
    // (which registers a left-button press). Throws SessionEnded once the
    // script is used up, unless the end is held (below).
    KeyToken pollKey(const ScreenServices& screen) override;

    // While `holding` returns true, a used-up script answers polls with no key
    // instead of ending the run (at most kHeldPollLimit such polls in a run),
    // so that the end of input does not cut a chart off half drawn: the
    // program holds the end until its first chart is complete.
    void holdEndWhile(std::function<bool()> holding) { holding_ = std::move(holding); }
    static constexpr long kHeldPollLimit = 10000;
    void beep() override { ++beeps_; }
    bool hasPointer() const override { return pointer_; }
    void showPointer(bool shown) override { pointerShown_ = shown; }
    void movePointer(int x, int y) override;
    int buttonsDown() const override { return 0; }  // a scripted click is pressed and released
    ButtonPresses takeLeftPresses() override;

    bool pointerShown() const { return pointerShown_; }
    int pointerX() const { return pointerX_; }
    int pointerY() const { return pointerY_; }
    int beeps() const { return beeps_; }
    long polls() const { return polls_; }  // polls the script answered
    long heldPolls() const { return heldPolls_; }
    bool scriptUsedUp() const;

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
    long heldPolls_ = 0;
    std::function<bool()> holding_;
    ButtonPresses presses_;
};

}  // namespace caelomap
