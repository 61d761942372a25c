// Constellation stick figures and the one line primitive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace caelomap {

struct Program;
struct StarTable;

// Two stars of the table joined by a figure line.
struct FigureSegment {
    int from = 0;
    int to = 0;
};

// The lines of the figure whose key is `key` ("ORI", or "DIP" for the Big
// Dipper), as the pen draws them on the screen, but between every star of the
// figure, on the chart or not; a star missing from the catalogue is skipped.
// Pure: the chart page draws the figures from it.
std::vector<FigureSegment> figureSegments(const StarTable& stars, std::string_view key);
// The keys of the figures file's entries, in its order, without the Big Dipper.
std::vector<std::string> figureKeys(const StarTable& stars);

void drawConstellationFigure(Program& p);
// One entry of the figure table ("ORI:BET-..."), its stars joined between
// the positions of the last plot as drawConstellationFigure joins them, in
// the constellation of its own key. DRAW mode's pen and the selected
// constellation stay as they were.
void drawFigureLines(Program& p, const std::string& entry);
// The catalogue's stars an entry names, each once, in the entry's order.
std::vector<int> figureStars(const StarTable& stars, const std::string& entry);
// One entry of the figure table ("ORI:BET-..."), its stars joined between
// the positions of the last plot as drawConstellationFigure joins them, in
// the constellation of its own key. DRAW mode's pen and the selected
// constellation stay as they were.
void drawFigureLines(Program& p, const std::string& entry);
// The catalogue's stars an entry names, each once, in the entry's order.
std::vector<int> figureStars(const StarTable& stars, const std::string& entry);

// From (lineStartX, lineStartY) to (lineEndX, lineEndY) in attribute 8,
// painting only background pixels.
void drawSegment(Program& p);

}  // namespace caelomap
