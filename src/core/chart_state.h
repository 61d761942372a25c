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

// The small tables of the state, indexed from 0 to their bound; index 0 is
// never used.
using CrossSaveTable = std::array<Integer, kCrossSaveBound + 1>;
using ColourSlotTable = std::array<std::string, kColourSlotBound + 1>;

// Every ChartState field, in declaration order, as X(type, name): the struct
// below, the state JSON and its test are all made from this one list. Every
// field starts at zero (or empty).
// clang-format off
#define CAELOMAP_CHART_STATE_FIELDS(X)                                                           \
    /* Fixed texts, assigned once by startProgram. */                                            \
    X(std::string, programTitle)                                                                 \
    X(std::string, versionText)                                                                  \
    X(std::string, creditLine1)                                                                  \
    X(std::string, creditLine2)                                                                  \
    X(std::string, starFileName)                                                                 \
    X(float,       catalogueLoaded)     /* kCatalogueLoadedMark once the star file has been read */\
    X(std::string, nameFileName)                                                                 \
    X(std::string, constFileName)                                                                \
    X(std::string, figureFileName)                                                               \
    X(std::string, machineText)                                                                  \
    /* Pages. */                                                                                 \
    X(Integer,     pageFlag)            /* page drawn on */                                      \
    X(Integer,     visualPage)          /* page shown */                                         \
    /* Geometry, set by every run of the initialisation sequence. */                             \
    X(float,       screenWidth)                                                                  \
    X(float,       plotHeight)                                                                   \
    X(float,       aspectRatio)                                                                  \
    X(float,       statusBandHeight)                                                             \
    X(Integer,     scaleNumerator)                                                               \
    X(float,       centreX)                                                                      \
    X(float,       centreY)                                                                      \
    X(Integer,     palette8Normal)                                                               \
    X(Integer,     palette8Lines)                                                                \
    X(float,       piValue)                                                                      \
    X(float,       degToRad)                                                                     \
    X(Integer,     firstPass)                                                                    \
    X(Integer,     showIdentifiedName)                                                           \
    X(Integer,     statusRow)                                                                    \
    X(Integer,     drawMode)            /* 1 on, -1 off */                                       \
    X(Integer,     lineStartX)          /* kPenUp: no open segment */                            \
    /* View. */                                                                                  \
    X(float,       centreRaHours)                                                                \
    X(float,       centreDecDeg)                                                                 \
    X(float,       fieldWidthDeg)                                                                \
    X(Integer,     gridOn)              /* 1 drawn, -1 not */                                    \
    X(float,       homeRaHours)                                                                  \
    X(float,       homeDecDeg)                                                                   \
    X(float,       homeWidthDeg)                                                                 \
    X(Integer,     magLimitCode)                                                                 \
    X(Integer,     mouseActive)                                                                  \
    X(Integer,     navMode)             /* 1 CURSOR, -1 PAN */                                   \
    X(Integer,     crossHomeX)                                                                   \
    X(Integer,     crossHomeY)                                                                   \
    X(Integer,     crossX)                                                                       \
    X(Integer,     crossY)                                                                       \
    /* Constellation colouring. */                                                               \
    X(Integer,     colourSlot)                                                                   \
    X(Integer,     colourOnly)                                                                   \
    X(std::string, selectedConst)                                                                \
    /* Results of the last projection. */                                                        \
    X(float,       plottedRaHours)                                                               \
    X(float,       plottedDecDeg)                                                                \
    X(Integer,     starsPlotted)                                                                 \
    /* Parameters of drawStarGlyph. */                                                           \
    X(Integer,     glyphX)                                                                       \
    X(Integer,     glyphY)                                                                       \
    X(Integer,     glyphMagCode)                                                                 \
    X(Integer,     glyphColour)                                                                  \
    /* Parameter block of one mouse-driver call: function, x, y, buttons. */                     \
    X(Integer,     mouseM1)                                                                      \
    X(Integer,     mouseM3)                                                                      \
    X(Integer,     mouseM4)                                                                      \
    X(Integer,     mouseM2)                                                                      \
    X(Integer,     figurePending)                                                                \
    X(Integer,     constNameToShow)                                                              \
    X(std::string, keyText)                                                                      \
    X(Integer,     gridSuppressed)                                                               \
    X(Integer,     lineEndX)                                                                     \
    X(Integer,     lineEndY)                                                                     \
    X(Integer,     lineStartY)                                                                   \
    X(Integer,     identifiedStar)                                                               \
    X(Integer,     mouseCursorState)    /* -1 no driver, 0 pointer hidden, 1 shown */            \
    X(std::string, lineText)                                                                     \
    X(Integer,     crossDrawn)                                                                   \
    /* Steps of automatic motion since M, modulo 96. */                                          \
    X(float,       motionSteps)                                                                  \
    /* Small tables. */                                                                          \
    X(CrossSaveTable,  crossSave)                                                                \
    X(ColourSlotTable, colourSlotConst)
// clang-format on

struct ChartState {
#define CAELOMAP_DECLARE_FIELD(type, name) type name{};
    CAELOMAP_CHART_STATE_FIELDS(CAELOMAP_DECLARE_FIELD)
#undef CAELOMAP_DECLARE_FIELD
    // The width of the last projection, beside its centre (plottedRaHours,
    // plottedDecDeg): what a printed chart shows. Not part of the saved state.
    float plottedWidthDeg = 0;
};

}  // namespace caelomap
