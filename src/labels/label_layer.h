// Names on the chart as its last layer (key L): the constellations'
// abbreviations at their figures' centres and the proper names of the stars
// brighter than a magnitude that grows as the field narrows, with the names
// of whatever else the shown layers hold. Built over the other layers'
// objects(); placed greedily, brightest first, in text cells that no other
// label holds, beside the object, where the fewest pixels are already lit.
// On by default with an observer; without one never shown.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/chart_layer.h"

namespace caelomap {

std::unique_ptr<ChartLayer> makeLabelLayer();

// L: with an observer the labels on or off, and the chart repainted;
// without one nothing.
void switchLabels(Program& p);

// The faintest magnitude whose stars are named on a field `widthDeg` wide:
// 2.0 from 180 degrees up, two magnitudes more each time the width halves,
// at most 6.
float labelMagnitudeLimit(float widthDeg);

// Something to be named at a pixel of the chart.
struct LabelCandidate {
    std::string text;
    int x = 0;
    int y = 0;
    float rank = 0;        // the smaller, the sooner placed (a magnitude)
    bool centred = false;  // over the point first (a constellation), else beside it
    int colour = 0;
    ObjectRef ref;
};

// A placed label: its text from the cell (row 1 to 43, column 1 to 80, as the
// text grid counts them) to the right.
struct PlacedLabel {
    std::string text;
    int row = 0;
    int column = 0;
    int colour = 0;
    ObjectRef ref;
};

// The lit pixels of a text cell (row and column from 1), so that a label
// goes where it covers least.
using CellInk = std::function<int(int row, int column)>;

// The greedy placement: candidates in rank order (equal ranks in their
// order), each in the first of its places with the least ink that lies in
// the chart's text rows 1 to 41 and keeps a free cell between itself and
// every label placed before on its row; a candidate with no such place is
// left out. No label covers one of the `kept` cells (row, column), where
// the compass letters stand.
using TextCell = std::pair<int, int>;
std::vector<PlacedLabel> placeLabels(std::vector<LabelCandidate> candidates, const CellInk& ink,
                                     const std::vector<TextCell>& kept = {});

// The labels the last plot placed (none while the layer is hidden).
std::vector<PlacedLabel> placedLabels(const Program& p);

}  // namespace caelomap
