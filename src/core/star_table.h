// The in-memory star catalogue: parallel per-star tables indexed from 1 to
// `starCount`, and the three text tables of the companion files. Every table
// is allocated once with its fixed bound and keeps its contents across a
// restart; index 0 exists and is never filled by the loaders.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart_object.h"

namespace caelomap {

constexpr int kStarBound = 1600;
constexpr int kProperNameBound = 200;
constexpr int kConstellationNameBound = 91;
constexpr int kFigureLineBound = 90;

// Figure entry 1, the Big Dipper, is part of the program.
inline constexpr const char* kBuiltInFigure = "DIP:ALP-BET-GAM-DEL-EPS-ZET-ETA.";
// Its key, which selects it as a figure of its own.
inline constexpr std::string_view kBuiltInFigureKey{kBuiltInFigure, 3};

// starScreenX and starScreenY of a star outside the last chart.
constexpr std::int16_t kOffChart = -1;

// A star index that names no star.
constexpr int kNoStar = 0;

// A designation or name of a star from the designations file, which the
// search reads beside the names file.
struct StarSearchText {
    int star = 0;  // the first star with the record's identifier
    NameForm form = NameForm::Designation;
    std::string text;
};

struct StarTable {
    std::vector<float> starRa;      // radians (hours x kRadiansPerHour)
    std::vector<float> starDec;     // radians; set through setDeclination
    std::vector<float> starSinDec;  // sine and cosine of starDec, for the plot
    std::vector<float> starCosDec;
    std::vector<std::int16_t> starMagCode;  // visual magnitude x 10, rounded
    std::vector<std::string> starId;        // six-character identifier
    std::vector<std::int16_t> starColour;   // colour attribute of the glyph
    std::vector<std::int16_t> starScreenX;  // position in the last chart, kOffChart off it
    std::vector<std::int16_t> starScreenY;
    std::int16_t starCount = 0;

    std::vector<std::string> properNames;
    std::int16_t properNameCount = 0;
    std::vector<std::string> constellationNames;
    std::int16_t constellationCount = 0;
    std::vector<std::string> figureLines;
    std::int16_t figureCount = 0;  // one more than the index of the last figure entry
    // The designations file's records, empty when the catalogue has none.
    std::vector<StarSearchText> searchTexts;

    // Star i's declination in radians, with the sine and cosine every plot
    // of the star needs, computed here once by the same calls on the same
    // float that the plot would make.
    void setDeclination(int i, float decRad) {
        starDec[i] = decRad;
        starSinDec[i] = std::sin(decRad);
        starCosDec[i] = std::cos(decRad);
    }

    bool allocated() const { return !starRa.empty(); }

    // Allocates every table at its bound (indices 0 to bound inclusive).
    void allocate() {
        starRa.assign(kStarBound + 1, 0.0f);
        starDec.assign(kStarBound + 1, 0.0f);
        starSinDec.assign(kStarBound + 1, std::sin(0.0f));
        starCosDec.assign(kStarBound + 1, std::cos(0.0f));
        starMagCode.assign(kStarBound + 1, 0);
        starId.assign(kStarBound + 1, std::string());
        starColour.assign(kStarBound + 1, 0);
        starScreenX.assign(kStarBound + 1, 0);
        starScreenY.assign(kStarBound + 1, 0);
        properNames.assign(kProperNameBound + 1, std::string());
        constellationNames.assign(kConstellationNameBound + 1, std::string());
        figureLines.assign(kFigureLineBound + 1, std::string());
    }
};

// The first star, from 1 to starCount, with exactly this identifier; kNoStar
// when there is none.
inline int findStar(const StarTable& stars, std::string_view id) {
    // Compared in line character by character: almost every identifier
    // differs in its first one, where a library compare would cost a call.
    auto sameId = [id](const std::string& candidate) {
        if (candidate.size() != id.size()) return false;
        for (std::size_t k = 0; k < id.size(); ++k) {
            if (candidate[k] != id[k]) return false;
        }
        return true;
    };
    for (int i = 1; i <= stars.starCount; ++i) {
        if (sameId(stars.starId[i])) return i;
    }
    return kNoStar;
}

}  // namespace caelomap
