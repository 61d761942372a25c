// What a backend (the SDL2 window, or the headless runner) gives the emulated
// display: keys and mouse presses coming in, pages going out, and the beep.
// A backend knows nothing of charts; it only sees the display's pages and
// palette through `ScreenServices`' read-only accessors.
#pragma once

#include <string>

#include "platform/machine/key_tokens.h"

namespace caelomap {

class ScreenServices;

// Thrown by a backend's key poll when the session is over: the key script is
// used up (headless) or the window was closed. It unwinds to the program's
// entry, which ends the run normally.
struct SessionEnded {};

// Left-button presses counted by the pointer since they were last taken.
struct ButtonPresses {
    int count = 0;
    int lastX = 0;  // pixel position of the last press
    int lastY = 0;
};

// The pointer's gestures beyond the driver's buttons since they were last
// taken: wheel steps (away from the user positive) at the pointer's pixel,
// and a drag of the left button from one pixel to another, released.
struct PointerGestures {
    int wheelSteps = 0;
    int wheelX = 0;
    int wheelY = 0;
    bool dragged = false;
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    bool any() const { return wheelSteps != 0 || dragged; }
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // One non-waiting key poll. The backend may present the visual page first
    // when the picture changed. Throws SessionEnded when input has ended.
    virtual KeyToken pollKey(const ScreenServices& screen) = 0;

    // A poll between the steps of a finite piece of work (the grid polls
    // before each circle). A backend whose input has ended answers it with no
    // key, so that the work finishes and the run ends at the next real wait.
    virtual KeyToken pollKeyBetweenSteps(const ScreenServices& screen) { return pollKey(screen); }

    // Called over and over while the program waits for something other than
    // a key (a print job on its way): a backend with a window goes on
    // drawing it and taking its events, keys kept for later, and throws
    // SessionEnded once the window was closed.
    virtual void keepAlive(const ScreenServices& screen) { (void)screen; }

    // The shown page or its pairing changed: a backend with a window presents it.
    virtual void visualPageChanged(const ScreenServices& screen) { (void)screen; }

    virtual void beep() = 0;

    // The caption the program gives its chart (the place and local time of
    // an overhead chart): a backend with a window shows it in the title bar.
    virtual void captionChanged(const std::string& caption) { (void)caption; }

    // Pointer device behind the mouse driver.
    virtual bool hasPointer() const = 0;
    virtual void showPointer(bool shown) = 0;
    virtual void movePointer(int x, int y) = 0;
    virtual int buttonsDown() const = 0;  // bit 0: left button
    virtual ButtonPresses takeLeftPresses() = 0;
    // A press that became a drag is not counted among the presses.
    virtual PointerGestures takePointerGestures() { return {}; }
};

}  // namespace caelomap
