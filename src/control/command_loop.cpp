// The command loop: the program's only idle state. Each pass shows what the
// last command left pending on the status row, takes a left mouse-button
// press, then polls the keyboard once, without waiting, and dispatches the
// key through the table of key bindings. A command finishes in place, in a
// repaint or in a replot, and control comes back here; only Q ends the loop.
#include "control/command_loop.h"

#include <algorithm>
#include <cstdlib>

#include "chart/chart_position.h"
#include "chart/projection.h"
#include "chart/star_plot.h"
#include "control/key_bindings.h"
#include "core/program.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"
#include "lookup/constellations.h"
#include "lookup/identify.h"
#include "platform/machine/key_tokens.h"

namespace caelomap {
namespace {

// PgUp: twice the width, divided by three; PgDn: one and a half times it.
constexpr float kZoomInTimes = 2.0f;
constexpr float kZoomInDivisor = 3.0f;
constexpr float kZoomOut = 1.5f;
// More wheel steps at once than this zoom no further: the width has long
// reached its bound.
constexpr int kMostWheelSteps = 32;

// --- Navigation: PAN and CURSOR modes -------------------------------------

struct PanSteps {
    float raHours;
    float decDeg;
};

// Steps grow with the field: a wide chart moves by more.
PanSteps panStepsFor(float widthDeg) {
    if (widthDeg >= 91.0f) return {1.0f, 10.0f};
    if (widthDeg >= 61.0f) return {0.5f, 5.0f};
    if (widthDeg >= 31.0f) return {0.25f, 2.5f};
    return {0.1f, 1.0f};
}

// Moves or zooms the field; the plot brings the values into range. North is
// up and east to the left, so the stars move the way the arrow points.
void pan(Program& p, unsigned char scanCode) {
    ChartState& s = p.state;
    const PanSteps steps = panStepsFor(s.fieldWidthDeg);
    switch (scanCode) {
        case kScanPgUp: s.fieldWidthDeg = kZoomInTimes * s.fieldWidthDeg / kZoomInDivisor; break;
        case kScanPgDn: s.fieldWidthDeg = kZoomOut * s.fieldWidthDeg; break;
        case kScanUp: s.centreDecDeg -= steps.decDeg; break;
        case kScanDown: s.centreDecDeg += steps.decDeg; break;
        case kScanLeft: s.centreRaHours -= steps.raHours; break;
        case kScanRight: s.centreRaHours += steps.raHours; break;
        default: return;
    }
    replotChart(p);
}

// Moves the keyboard crosshair by one pixel within the chart; PgUp and PgDn
// identify the star nearest to it instead. Any other extended key only hides
// and shows the crosshair again.
void moveCrosshair(Program& p, unsigned char scanCode) {
    ChartState& s = p.state;
    if (scanCode == kScanPgUp || scanCode == kScanPgDn) {
        identifyNearestObject(p);
        return;
    }
    hideCrosshair(p);
    const int lastX = chartRightPixel(s);
    const int lastY = chartBottomPixel(s);
    switch (scanCode) {
        case kScanUp: s.crossY = static_cast<Integer>(std::max(s.crossY - 1, 0)); break;
        case kScanDown: s.crossY = static_cast<Integer>(std::min(s.crossY + 1, lastY)); break;
        case kScanLeft: s.crossX = static_cast<Integer>(std::max(s.crossX - 1, 0)); break;
        case kScanRight: s.crossX = static_cast<Integer>(std::min(s.crossX + 1, lastX)); break;
        default: break;
    }
    showCrosshair(p);
}

bool panMode(const ChartState& s) { return s.mouseActive == 1 || s.navMode == -1; }

// A bound key runs its command; any other extended key is a navigation key
// of the mode.
void dispatchKey(Program& p, const KeyToken& key) {
    if (const KeyBinding* binding = findBinding(key)) {
        binding->action(p);
        return;
    }
    if (key.size() != 2) return;
    const auto scanCode = static_cast<unsigned char>(key[1]);
    if (panMode(p.state)) {
        pan(p, scanCode);
    } else {
        moveCrosshair(p, scanCode);
    }
}

// --- One pass of the loop ---------------------------------------------------

void showPendingNames(Program& p) {
    ChartState& s = p.state;
    if (s.showIdentifiedName == 1) {
        showStarName(p);
        s.showIdentifiedName = 0;
    }
    if (s.constNameToShow > 0) showConstellationName(p);
}

// Asks the driver for left-button presses since the last pass. A press puts
// the crosshair where it was made.
bool takeMousePress(Program& p) {
    ChartState& s = p.state;
    s.mouseM1 = kMousePressData;
    s.mouseM2 = 0;  // the left button
    callMouseDriver(p);
    if (s.mouseM2 == 0) return false;
    s.crossX = s.mouseM3;
    s.crossY = s.mouseM4;
    return true;
}

// Beyond the keys, on pointer gestures the program had no use for: a drag
// of the left button moves the field with the pointer (the sky under the
// press comes to where the button was let go), and the wheel zooms as PgUp
// (away from the user) and PgDn do, about the sky under the pointer, which
// becomes the centre. One replot for what came since the last pass.
bool followPointerGestures(Program& p) {
    const PointerGestures g = p.mouse.takeGestures();
    if (!g.any()) return false;
    ChartState& s = p.state;
    if (g.dragged) {
        const SkyDirection centre =
            centreDraggedBy(s, static_cast<float>(g.fromX), static_cast<float>(g.fromY),
                            static_cast<float>(g.toX), static_cast<float>(g.toY));
        s.centreRaHours = centre.raHours;
        s.centreDecDeg = centre.decDeg;
    }
    if (g.wheelSteps != 0) {
        const SkyDirection at =
            skyAtChartPosition(s, static_cast<float>(g.wheelX), static_cast<float>(g.wheelY));
        s.centreRaHours = at.raHours;
        s.centreDecDeg = at.decDeg;
        for (int step = 0; step < std::min(std::abs(g.wheelSteps), kMostWheelSteps); ++step)
            s.fieldWidthDeg = g.wheelSteps > 0 ? kZoomInTimes * s.fieldWidthDeg / kZoomInDivisor
                                               : kZoomOut * s.fieldWidthDeg;
    }
    replotChart(p);
    return true;
}

void runOnePass(Program& p) {
    ChartState& s = p.state;
    showPendingNames(p);
    if (s.mouseActive == 1 && takeMousePress(p)) {
        identifyNearestObject(p);
        return;
    }
    if (s.mouseActive == 1 && followPointerGestures(p)) return;
    s.keyText = p.screen.pollKey();
    dispatchKey(p, s.keyText);
}

}  // namespace

void commandLoop(Program& p) {
    while (!p.quitRequested) runOnePass(p);
}

}  // namespace caelomap
