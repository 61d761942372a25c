// The single record of view, mode, geometry and pending-work fields that every
// routine of CAELOMAP reads and writes. There is exactly one instance per run,
// held by `Program`. Integers are 16-bit signed, reals 32-bit floats, texts
// variable-length strings; every field starts at zero (or empty) and is given
// its start-up value by the initialisation sequence.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace caelomap {

using Integer = std::int16_t;

constexpr int kCrossSaveBound = 22;               // entries 1-22 used
constexpr int kColourSlotBound = 6;               // entries 1-6 used
inline constexpr const char* kEmptySlot = "   ";  // a slot that holds no constellation
constexpr int kSlotColourBase = 15;               // slot k shows and colours in 15 - k
constexpr Integer kDefaultMagLimit = 60;    // magnitude 6.0, at start-up and after a constellation
constexpr float kCatalogueLoadedMark = -1;  // catalogueLoaded once the star file has been read
constexpr Integer kPenUp = -1;              // lineStartX while no segment is open

struct ChartState {
    // Fixed texts, assigned once by startProgram.
    std::string programTitle;
    std::string versionText;
    std::string creditLine1;
    std::string creditLine2;
    std::string starFileName;
    float catalogueLoaded = 0;  // kCatalogueLoadedMark once the star file has been read
    std::string nameFileName;
    std::string constFileName;
    std::string figureFileName;
    std::string machineText;

    // Pages.
    Integer pageFlag = 0;    // page drawn on
    Integer visualPage = 0;  // page shown

    // Geometry, set by every run of the initialisation sequence.
    float screenWidth = 0;
    float plotHeight = 0;
    float aspectRatio = 0;
    float statusBandHeight = 0;
    Integer scaleNumerator = 0;
    float centreX = 0;
    float centreY = 0;

    Integer palette8Normal = 0;
    Integer palette8Lines = 0;
    float piValue = 0;
    float degToRad = 0;

    Integer firstPass = 0;
    Integer showIdentifiedName = 0;
    Integer statusRow = 0;
    Integer drawMode = 0;    // 1 on, -1 off
    Integer lineStartX = 0;  // kPenUp: no open segment

    // View.
    float centreRaHours = 0;
    float centreDecDeg = 0;
    float fieldWidthDeg = 0;
    Integer gridOn = 0;  // 1 drawn, -1 not
    float homeRaHours = 0;
    float homeDecDeg = 0;
    float homeWidthDeg = 0;
    Integer magLimitCode = 0;
    Integer mouseActive = 0;
    Integer navMode = 0;  // 1 CURSOR, -1 PAN
    Integer crossHomeX = 0;
    Integer crossHomeY = 0;
    Integer crossX = 0;
    Integer crossY = 0;

    // Constellation colouring.
    Integer colourSlot = 0;
    Integer colourOnly = 0;
    std::string selectedConst;

    // Results of the last projection.
    float plottedRaHours = 0;
    float plottedDecDeg = 0;
    Integer starsPlotted = 0;

    // Parameters of drawStarGlyph.
    Integer glyphX = 0;
    Integer glyphY = 0;
    Integer glyphMagCode = 0;
    Integer glyphColour = 0;

    // Parameter block of one mouse-driver call: function, x, y, buttons.
    Integer mouseM1 = 0;
    Integer mouseM3 = 0;
    Integer mouseM4 = 0;
    Integer mouseM2 = 0;

    Integer figurePending = 0;
    Integer constNameToShow = 0;
    std::string keyText;
    Integer gridSuppressed = 0;
    Integer lineEndX = 0;
    Integer lineEndY = 0;
    Integer lineStartY = 0;
    Integer identifiedStar = 0;
    Integer mouseCursorState = 0;  // -1 no driver, 0 pointer hidden, 1 shown
    std::string lineText;
    Integer crossDrawn = 0;

    // Steps of automatic motion since M, modulo 96.
    float motionSteps = 0;

    // Small tables, indexed from 0 to their bound; index 0 is never used.
    std::array<Integer, kCrossSaveBound + 1> crossSave{};
    std::array<std::string, kColourSlotBound + 1> colourSlotConst{};
};

}  // namespace caelomap
