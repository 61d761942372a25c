// Start-up and restart: the fixed texts, the display, the screen geometry,
// the tables, the catalogue (loaded once), the first field of view and the
// first chart, centred on Ursa Major. Also the field prompts of F5.
#include "control/startup.h"

#include <array>
#include <string>

#include "catalogue/catalogue_loader.h"
#include "catalogue/deep_sky_loader.h"
#include "chart/figures.h"
#include "chart/star_plot.h"
#include "control/overhead.h"
#include "control/sky_clock.h"
#include "core/program.h"
#include "core/version.h"
#include "furniture/crosshair.h"
#include "furniture/pages.h"
#include "furniture/title_screen.h"
#include "lookup/constellations.h"
#include "platform/machine/rounding.h"
#include "platform/machine/screen_services.h"

namespace caelomap {
namespace {

// The display.
constexpr float kAspectRatio = 0.73f;
constexpr float kStatusBandHeight = 15;
constexpr Integer kScaleNumerator = 45;

// The palette: attribute 8 shows magenta-red normally and orange-red once
// figure lines are drawn.
constexpr Integer kPalette8Normal = 37;
constexpr Integer kPalette8Lines = 52;

constexpr float kPi = 3.1415927f;
constexpr float kDegreesPerHalfTurn = 180;

// The home field: 11.15 h, 50.68 degrees, 120 degrees wide, grid on.
constexpr float kHomeRaHours = 11.15f;
constexpr float kHomeDecDeg = 50.68f;
constexpr float kHomeWidthDeg = 120;

const std::string kFirstConstellation = "UMA";

// The F5 prompts, each 43 characters, at column 10 of rows 21-23.
constexpr int kPromptColumn = 10;
struct FieldPrompt {
    int row;
    const char* text;
    float ChartState::*field;
};
// clang-format off
const std::array<FieldPrompt, 3> kFieldPrompts{{
    {21, "Enter the RA of the field center:          ", &ChartState::centreRaHours},
    {22, "Enter the DEC of the field center:         ", &ChartState::centreDecDeg},
    {23, "Enter the WIDTH of the field in degrees:   ", &ChartState::fieldWidthDeg},
}};
// clang-format on

void assignFixedTexts(ChartState& s) {
    s.programTitle = "CAELOMAP";
    s.versionText = std::string(kVersion) + " ";
    s.creditLine1 = "Stars: Yale Bright Star Catalogue. Names: IAU Catalog of Star Names (WGSN)";
    s.creditLine2 = "An interactive star-chart plotter of the bright stars";
    s.starFileName = "CAELOMAP.DAT";
    s.catalogueLoaded = 0;
    s.nameFileName = "CAELOMAP.NAM";
    s.constFileName = "CAELOMAP.CON";
    s.figureFileName = "CAELOMAP.LIN";
    s.machineText = "Z-248/IBM-AT with EGA";
}

// The first pass loads the catalogue (once per run) and takes the home field.
void takeDefaultField(Program& p) {
    ChartState& s = p.state;
    if (roundToInt(s.catalogueLoaded) != roundToInt(kCatalogueLoadedMark)) {
        loadCatalogue(p);
        loadDeepSky(p);
        p.screen.clearScreen();
    }
    s.centreRaHours = kHomeRaHours;
    s.centreDecDeg = kHomeDecDeg;
    s.fieldWidthDeg = kHomeWidthDeg;
    s.gridOn = 1;
}

// F5: the title over the chart, then the centre and width as typed, in the
// colour the title screen left. The plot brings them into range.
void askForField(Program& p) {
    showTitleScreen(p);
    for (const FieldPrompt& prompt : kFieldPrompts) {
        p.screen.moveCursor(prompt.row, kPromptColumn, true);
        p.state.*prompt.field = p.screen.readNumber(prompt.text);
    }
}

void setHomeAndCrosshair(ChartState& s) {
    s.homeRaHours = s.centreRaHours;
    s.homeDecDeg = s.centreDecDeg;
    s.homeWidthDeg = s.fieldWidthDeg;
    s.magLimitCode = kDefaultMagLimit;
    s.navMode = static_cast<Integer>(s.mouseActive != 0 ? -1 : 1);
    s.crossHomeX = roundToInt16(s.centreX);
    s.crossHomeY = roundToInt16(s.centreY);  // 167.5 goes to the even 168
    s.crossX = s.crossHomeX;
    s.crossY = s.crossHomeY;
}

// Every star white, every slot empty, then Ursa Major in yellow, which
// centres on it and replots. An observer's zenith field keeps its centre:
// the colours are the same, and the plot follows.
void applyFirstConstellation(Program& p) {
    ChartState& s = p.state;
    resetStarColours(p);
    s.colourSlot = 0;
    s.colourOnly = 0;
    s.selectedConst = kFirstConstellation;
    if (p.observer) {
        colourConstellationInPlace(p);
        replotChart(p);
        return;
    }
    applyConstellation(p);
}

}  // namespace

void setGeometry(Program& p) {
    ChartState& s = p.state;
    s.screenWidth = static_cast<float>(kScreenWidth);
    s.plotHeight = static_cast<float>(kScreenHeight);
    s.aspectRatio = kAspectRatio;
    p.screen.setViewport(0, 0, roundToInt(s.screenWidth - 1), roundToInt(s.plotHeight - 1));
    s.statusBandHeight = kStatusBandHeight;
    s.plotHeight = s.plotHeight - s.statusBandHeight;
    s.scaleNumerator = kScaleNumerator;
    s.centreX = s.screenWidth / 2;
    s.centreY = s.plotHeight / 2;
}

void setPaletteValues(ChartState& s) {
    s.palette8Normal = kPalette8Normal;
    s.palette8Lines = kPalette8Lines;
}

void setAngleUnits(ChartState& s) {
    s.piValue = kPi;
    s.degToRad = s.piValue / kDegreesPerHalfTurn;
}

void startProgram(Program& p) {
    assignFixedTexts(p.state);
    restartProgram(p);
}

void restartProgram(Program& p) {
    ChartState& s = p.state;
    p.screen.setTextGrid(kTextColumns, kTextRows);
    s.pageFlag = 0;
    s.visualPage = 0;
    p.screen.setGraphicsPages(s.pageFlag, s.visualPage);
    setGeometry(p);
    p.screen.clearScreen();
    // The emulated display has no function-key label line, so row 43 is
    // free for the status line.
    setPaletteValues(s);
    resetPalette(p);
    if (!p.stars.allocated()) p.stars.allocate();  // a restart keeps the tables
    setAngleUnits(s);
    s.firstPass = 1;
    s.showIdentifiedName = 0;
    s.statusRow = kTextRows;
    s.drawMode = 1;
    s.lineStartX = kPenUp;
    enterFieldCentre(p);
}

void enterFieldCentre(Program& p) {
    ChartState& s = p.state;
    if (s.firstPass == 1) {
        takeDefaultField(p);
        if (p.observer) takeOverheadField(p);
        if (!p.observer && p.skyMoment) p.screen.setCaption(clockCaption(p));
    } else {
        askForField(p);
    }
    setHomeAndCrosshair(s);
    if (s.firstPass != 1) {
        replotChart(p);
        return;
    }
    applyFirstConstellation(p);
}

}  // namespace caelomap
