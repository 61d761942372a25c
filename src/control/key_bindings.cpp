// The table of every key the program answers, and the commands too small for
// a room of their own.
#include "control/key_bindings.h"

#include <array>

#include "chart/grid.h"
#include "chart/horizon.h"
#include "chart/star_glyph.h"
#include "chart/star_plot.h"
#include "chart_page/chart_page_output.h"
#include "control/auto_motion.h"
#include "control/help_screen.h"
#include "control/overhead.h"
#include "control/sky_clock.h"
#include "control/startup.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "deepsky/deep_sky_layer.h"
#include "figures/figure_layer.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/pages.h"
#include "furniture/status_line.h"
#include "labels/label_layer.h"
#include "lookup/constellations.h"
#include "lookup/find_star_prompt.h"
#include "lookup/identify.h"
#include "lookup/locate_by_name.h"
#include "print/screen_dump.h"

namespace caelomap {
namespace {

constexpr Integer kMagLimitStep = 10;
constexpr int kWidthPromptColour = 10;
constexpr int kWidthEntryColour = 15;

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

// With an observer the grid goes under the horizon's mask and the names, so
// the chart is repainted with it rather than dotted over.
void toggleGrid(Program& p) {
    ChartState& s = p.state;
    s.gridOn = static_cast<Integer>(-s.gridOn);
    if (s.gridOn != 1 || p.observer) {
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

// Z: every star white, every colour slot empty. The slot counter stays, so
// the next F9 takes the next colour.
void clearStarColours(Program& p) {
    resetStarColours(p);
    repaintInPlace(p);
}

void askFieldWidth(Program& p) {
    clearStatusLine(p);
    p.screen.setTextColour(kWidthPromptColour);
    p.screen.writeText("Enter the WIDTH (degrees):   ", false);
    p.screen.setTextColour(kWidthEntryColour);
    p.state.fieldWidthDeg = p.screen.readNumber("");
    replotChart(p);
}

// --- The table -------------------------------------------------------------

constexpr auto C = KeyKind::Character;
constexpr auto E = KeyKind::Extended;
constexpr auto N = KeyKind::Navigation;
constexpr auto W = KeyKind::Window;

constexpr unsigned char ch(char c) { return static_cast<unsigned char>(c); }

constexpr std::string_view kPanOrMove = "PAN: move the field; CURSOR: move the crosshair one pixel";
constexpr std::string_view kZoomOrIdentify =
    "PAN: zoom in or out; CURSOR: identify the nearest star";

// The help page's further keys (the rows the original page leaves free).
constexpr std::array<HelpPiece, 2> kFiguresLine{{
    {6, "F     "},
    {7, "Constellation figures on/off"},
}};
constexpr std::array<HelpPiece, 2> kLabelsLine{{
    {6, "L     "},
    {7, "Star & constellation names on/off"},
}};
constexpr std::array<HelpPiece, 4> kFindByNameLine{{
    {6, "/     "},
    {7, "Find a "},
    {2, "STAR "},
    {7, "by name: Vega, alp Lyr"},
}};

constexpr std::array<HelpPiece, 2> kDeepSkyLine{{
    {6, "D     "},
    {7, "Deep-sky objects on/off"},
}};
constexpr std::array<HelpPiece, 2> kOverheadLine{{
    {6, "N     "},
    {7, "The sky overhead now"},
}};
constexpr std::array<HelpPiece, 2> kChartPageLine{{
    {6, "C     "},
    {7, "Print the chart page"},
}};

constexpr std::array<HelpPiece, 3> kClockLine{{
    {6, "[ ] T "},
    {7, "Clock: step it, or set the "},
    {2, "TIME"},
}};

// clang-format off
constexpr std::array kBindings{
    KeyBinding{E, kScanF1,  "F1",  "the help screen; any key returns", showHelpScreen},
    KeyBinding{E, kScanF2,  "F2",  "switch between CURSOR and PAN mode (mouse off)", toggleNavigationMode},
    KeyBinding{E, kScanF3,  "F3",  "show the field centre", showFieldCentre},
    KeyBinding{E, kScanF4,  "F4",  "coordinate grid on or off", toggleGrid},
    KeyBinding{E, kScanF5,  "F5",  "title screen and a new field centre and width", enterFieldCentre},
    KeyBinding{E, kScanF6,  "F6",  "DRAW mode on or off: join identified stars, draw figures", toggleDrawMode},
    KeyBinding{E, kScanF7,  "F7",  "colour a constellation (ORI)", addConstellationColour},
    KeyBinding{E, kScanF8,  "F8",  "find a star by its six-character identifier (ALPUMA)", locateStarByName},
    KeyBinding{C, ch('/'),  "/",   "find a star or constellation by name or designation (Vega, Orion)", findStarByName,
               kFindByNameLine},
    KeyBinding{C, ch(kKeyCtrlF), "Ctrl-F", "the same as /", findStarByName},
    KeyBinding{E, kScanF9,  "F9",  "colour a constellation and centre the chart on it", addConstellationAndCentre},
    KeyBinding{E, kScanF10, "F10", "clear the colours, colour one constellation and centre on it", singleConstellation},
    KeyBinding{N, kScanUp,    "Up",    kPanOrMove, nullptr},
    KeyBinding{N, kScanDown,  "Down",  kPanOrMove, nullptr},
    KeyBinding{N, kScanLeft,  "Left",  kPanOrMove, nullptr},
    KeyBinding{N, kScanRight, "Right", kPanOrMove, nullptr},
    KeyBinding{N, kScanPgUp,  "PgUp",  kZoomOrIdentify, nullptr},
    KeyBinding{N, kScanPgDn,  "PgDn",  kZoomOrIdentify, nullptr},
    KeyBinding{E, kScanHome, "Home", "back to the home field", goHome},
    KeyBinding{E, kScanDel,  "Del",  "lower the magnitude limit (6, 5, 4, then 7)", lowerMagnitudeLimit},
    KeyBinding{C, ch('S'), "S", "identify the star nearest the crosshair (or a left click)", identifyNearestObject},
    KeyBinding{C, ch('R'), "R", "replot the chart around the field centre", replotChart},
    KeyBinding{C, ch(kKeyEnter), "Enter", "repaint the chart", repaintChart},
    KeyBinding{C, ch(kKeySpace), "Space", "clear the status line and show the colour slots", showStatusSlots},
    KeyBinding{C, ch('D'), "D", "deep-sky objects on or off (on with --observer or --time)", toggleDeepSky,
               kDeepSkyLine, false, true},
    KeyBinding{C, ch('H'), "H", "horizon mask (width >= 180); with --observer, horizon on or off", switchHorizon},
    KeyBinding{C, ch('M'), "M", "automatic time motion; Space stops it", autoMotion},
    KeyBinding{C, ch('N'), "N", "the sky overhead now (with --observer)", showSkyOverhead,
               kOverheadLine, true},
    KeyBinding{C, ch('['), "[", "the chart's moment a step back (1 hour, or the step set by T)", stepClockBack,
               kClockLine, false, true},
    KeyBinding{C, ch(']'), "]", "the chart's moment a step forward", stepClockForward},
    KeyBinding{C, ch('T'), "T", "set the moment: 2027-01-01T22:00, now, or a step +1h -1d 10m 1sd",
               askForTime},
    KeyBinding{C, ch('F'), "F", "the figures of all constellations on or off (on with --observer)", switchFigures, kFiguresLine, true},
    KeyBinding{C, ch('L'), "L", "names of stars and constellations on or off (on with --observer)", switchLabels, kLabelsLine, true},
    KeyBinding{C, ch('P'), "P", "print the screen", printScreenOfTheSky},
    KeyBinding{C, ch('C'), "C", "print the chart page: the field as a labelled vector chart", printChartPage,
               kChartPageLine, false, true},
    KeyBinding{C, ch('W'), "W", "set the field width", askFieldWidth},
    KeyBinding{C, ch('Z'), "Z", "make every star white and empty the colour slots", clearStarColours},
    KeyBinding{C, ch('1'), "1", "show display page 0", showPage0},
    KeyBinding{C, ch('2'), "2", "show display page 1", showPage1},
    KeyBinding{E, kScanAltF1, "Alt-F1", "restart without reading the catalogue again", restartProgram},
    KeyBinding{E, kScanAltF2, "Alt-F2", "mouse on or off", toggleMouse},
    KeyBinding{W, 0, "Ctrl-F1", "the same as Alt-F1, which many desktops keep for themselves", nullptr},
    KeyBinding{W, 0, "Ctrl-F2", "the same as Alt-F2, which many desktops keep for themselves", nullptr},
    KeyBinding{W, 0, "Alt-Enter", "full screen on or off (in the window)", nullptr},
    KeyBinding{W, 0, "Ctrl-F5", "save the window's picture as caelomap-YYYYMMDD-HHMMSS.png", nullptr},
    KeyBinding{C, ch('Q'), "Q", "quit", quit},
};
// clang-format on

}  // namespace

std::span<const KeyBinding> keyBindings() { return kBindings; }

// Characters are looked up upper-cased, so that s and S do the same.
const KeyBinding* findBinding(const KeyToken& key) {
    KeyKind kind = KeyKind::Character;
    unsigned char code = 0;
    if (key.size() == 1) {
        code = static_cast<unsigned char>(upperCased(key[0]));
    } else if (key.size() == 2) {
        kind = KeyKind::Extended;
        code = static_cast<unsigned char>(key[1]);
    } else {
        return nullptr;
    }
    for (const KeyBinding& binding : kBindings)
        if (binding.kind == kind && binding.code == code) return &binding;
    return nullptr;
}

}  // namespace caelomap
