// The command loop: the program's only idle state. Each pass shows what the
// last command left pending on the status row, takes a left mouse-button
// press, then polls the keyboard once, without waiting, and dispatches the
// key through the binding tables. A command finishes in place, in a repaint
// or in a replot, and control comes back here; only Q ends the loop.
#include "control/command_loop.h"

#include <algorithm>
#include <array>

#include "chart/grid.h"
#include "chart/horizon.h"
#include "chart/projection.h"
#include "chart/star_glyph.h"
#include "chart/star_plot.h"
#include "control/auto_motion.h"
#include "control/help_screen.h"
#include "control/overhead.h"
#include "control/startup.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "deepsky/deep_sky_layer.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/pages.h"
#include "furniture/status_line.h"
#include "lookup/constellations.h"
#include "lookup/find_star_prompt.h"
#include "lookup/identify.h"
#include "lookup/locate_by_name.h"
#include "platform/machine/key_tokens.h"
#include "print/screen_dump.h"

namespace caelomap {
namespace {

using Action = void (*)(Program&);

constexpr Integer kMagLimitStep = 10;
constexpr int kWidthPromptColour = 10;
constexpr int kWidthEntryColour = 15;
// PgUp: twice the width, divided by three; PgDn: one and a half times it.
constexpr float kZoomInTimes = 2.0f;
constexpr float kZoomInDivisor = 3.0f;
constexpr float kZoomOut = 1.5f;

// --- Small commands ------------------------------------------------------

void showStatusSlots(Program& p) {
    clearStatusLine(p);
    showColourSlots(p);
}

// Keys 1 and 2 show and draw on one page; pageFlag and visualPage stay.
void showPage(Program& p, int page) {
    p.screen.setGraphicsPages(page, page);
    resetPalette(p);
}
void showPage0(Program& p) { showPage(p, 0); }
void showPage1(Program& p) { showPage(p, 1); }

void quit(Program& p) {
    hideCrosshair(p);
    p.quitRequested = true;
}

void toggleNavigationMode(Program& p) {
    if (p.state.mouseActive != 0) return;  // with the mouse in use F2 does nothing
    p.state.navMode = static_cast<Integer>(-p.state.navMode);
    showModeFields(p);
}

void showFieldCentre(Program& p) {
    clearStatusLine(p);
    showCoordinates(p);
}

void toggleGrid(Program& p) {
    ChartState& s = p.state;
    s.gridOn = static_cast<Integer>(-s.gridOn);
    if (s.gridOn != 1) {
        repaintChart(p);
        return;
    }
    hideCrosshair(p);
    plotGrid(p);
    showCrosshair(p);
}

void toggleDrawMode(Program& p) {
    ChartState& s = p.state;
    if (s.drawMode == 1) {
        s.drawMode = -1;
        s.lineStartX = kPenUp;
    } else {
        s.drawMode = 1;
    }
    showModeFields(p);
}

void addConstellationColour(Program& p) { selectConstellation(p, ConstellationKey::F7AddColour); }
void addConstellationAndCentre(Program& p) {
    selectConstellation(p, ConstellationKey::F9AddColourAndCentre);
}
void singleConstellation(Program& p) { selectConstellation(p, ConstellationKey::F10SingleColour); }

void goHome(Program& p) {
    ChartState& s = p.state;
    s.centreRaHours = s.homeRaHours;
    s.centreDecDeg = s.homeDecDeg;
    s.fieldWidthDeg = s.homeWidthDeg;
    replotChart(p);
}

// The plot turns 30 into 70, so the limits cycle 60, 50, 40, 70.
void lowerMagnitudeLimit(Program& p) {
    p.state.magLimitCode = static_cast<Integer>(p.state.magLimitCode - kMagLimitStep);
    replotChart(p);
}

// Alt-F2. The repaint clears any message and shows the crosshair or the
// pointer as the new state requires.
void toggleMouse(Program& p) {
    ChartState& s = p.state;
    if (s.mouseActive == 1) {
        s.mouseActive = 0;
        s.navMode = 1;
    } else if (s.mouseCursorState == -1) {
        clearStatusLine(p);
        writeInColour(p, kMessageColour, "MOUSE NOT AVAILABLE");
        p.screen.beep();
    } else {
        s.mouseActive = 1;
        s.navMode = -1;
    }
    repaintChart(p);
}

// --- Binding tables ------------------------------------------------------

struct CharacterBinding {
    char key;
    Action action;
};

// Tested after Enter and Space, on the upper-cased character.
// clang-format off
constexpr std::array<CharacterBinding, 14> kCharacterBindings{{
    {'/', findStarByName},
    {kKeyCtrlF, findStarByName},
    {'1', showPage0},
    {'2', showPage1},
    {'D', toggleDeepSky},
    {'H', plotHorizon},
    {'M', autoMotion},
    {'N', showSkyOverhead},
    {'P', printScreen},
    {'Q', quit},
    {'R', replotChart},
    {'S', identifyNearestObject},
    {'W', askFieldWidth},
    {'Z', clearStarColours},
}};
// clang-format on

struct ExtendedBinding {
    unsigned char scanCode;
    Action action;
};

// Tested in this order on the token's second character; the navigation keys
// that follow depend on the mode.
// clang-format off
constexpr std::array<ExtendedBinding, 14> kExtendedBindings{{
    {kScanF1, showHelpScreen},
    {kScanF2, toggleNavigationMode},
    {kScanF3, showFieldCentre},
    {kScanF4, toggleGrid},
    {kScanF5, enterFieldCentre},
    {kScanF6, toggleDrawMode},
    {kScanF7, addConstellationColour},
    {kScanF8, locateStarByName},
    {kScanF9, addConstellationAndCentre},
    {kScanF10, singleConstellation},
    {kScanHome, goHome},
    {kScanDel, lowerMagnitudeLimit},
    {kScanAltF2, toggleMouse},
    {kScanAltF1, restartProgram},
}};
// clang-format on

void dispatchCharacter(Program& p, char key) {
    if (key == kKeyEnter) {
        repaintChart(p);
        return;
    }
    if (key == kKeySpace) {
        showStatusSlots(p);
        return;
    }
    const char upper = upperCased(key);
    for (const CharacterBinding& binding : kCharacterBindings) {
        if (binding.key == upper) {
            binding.action(p);
            return;
        }
    }
}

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

void dispatchExtended(Program& p, unsigned char scanCode) {
    for (const ExtendedBinding& binding : kExtendedBindings) {
        if (binding.scanCode == scanCode) {
            binding.action(p);
            return;
        }
    }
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

void runOnePass(Program& p) {
    ChartState& s = p.state;
    showPendingNames(p);
    if (s.mouseActive == 1 && takeMousePress(p)) {
        identifyNearestObject(p);
        return;
    }
    s.keyText = p.screen.pollKey();
    if (s.keyText.size() == 1) {
        dispatchCharacter(p, s.keyText[0]);
    } else if (s.keyText.size() == 2) {
        dispatchExtended(p, static_cast<unsigned char>(s.keyText[1]));
    }
}

}  // namespace

void commandLoop(Program& p) {
    while (!p.quitRequested) runOnePass(p);
}

void clearStarColours(Program& p) {
    resetStarColours(p);
    repaintInPlace(p);  // the slot counter stays, so the next F9 takes the next colour
}

void askFieldWidth(Program& p) {
    clearStatusLine(p);
    p.screen.setTextColour(kWidthPromptColour);
    p.screen.writeText("Enter the WIDTH (degrees):   ", false);
    p.screen.setTextColour(kWidthEntryColour);
    p.state.fieldWidthDeg = p.screen.readNumber("");
    replotChart(p);
}

}  // namespace caelomap
