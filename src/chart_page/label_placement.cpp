/*
 * Finds room for text labels on a page so that they overlap neither each other nor anything else
 * already reserved. The two placing functions try baseline positions in a fixed order, turn each
 * into a box with textBox and ask the PlacementBoard whether it is free. The first free box is
 * reserved at once and its position returned, so earlier calls get the better places. Whatever
 * labels must avoid has to be passed to occupy before they are placed. The board sorts boxes into
 * a grid of cells, so a test looks only at boxes nearby.
 */
#include "chart_page/label_placement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart_page/page_text.h"

namespace caelomap {
namespace {

// The gap between an object's edge and its label, in parts of the font size.
constexpr double kGapPerFontSize = 0.25;
// The rings of tries beside an object: close to it, then a little farther.
constexpr std::array<double, 2> kFartherInFontSizes = {0, 0.7};
// How far a centred label may be moved, in label heights, and in how many steps.
constexpr std::array<double, 9> kShiftsInHeights = {0, -1, 1, -2, 2, -3, 3, -4, 4};

double textHeight(double fontSize) { return (kTextAscent + kTextDescent) * fontSize; }

// Clamps to the grid, so a box reaching outside the area is still filed in the border cells. With
// 10 pt cells and a count of 3, offset 25 gives 2, and offset 30 gives 3, cut to 2. The limit is
// applied before the cast, since converting a double too large for size_t is undefined. The count
// must be at least 1.
std::size_t cellIndex(double offset, double cellPt, std::size_t count) {
    if (!(offset > 0)) return 0;  // also NaN
    const double cell = std::floor(offset / cellPt);
    const auto last = static_cast<double>(count - 1);
    return static_cast<std::size_t>(std::min(cell, last));
}

}  // namespace

// The point is the left end of the baseline, not a corner; y grows downwards, so the ascent is
// subtracted.
PageBox textBox(PagePoint at, double width, double fontSize) {
    return {at.x, at.y - kTextAscent * fontSize, at.x + width, at.y + kTextDescent * fontSize};
}

// Rounding up gives a partial cell at the far edge its own column: 95 pt at 10 pt per cell makes
// 10. At least one row and column exist even for an empty area, as cellIndex needs. The cell size
// must be positive. Members initialise in declaration order, so columns_ and rows_ must be
// declared before cells_.
PlacementBoard::PlacementBoard(PageBox area, double cellPt)
    : area_(area),
      cellPt_(cellPt),
      columns_(
          static_cast<std::size_t>(std::max(1.0, std::ceil((area.right - area.left) / cellPt)))),
      rows_(static_cast<std::size_t>(std::max(1.0, std::ceil((area.bottom - area.top) / cellPt)))),
      cells_(columns_ * rows_) {}

PlacementBoard::CellRange PlacementBoard::cellsOf(const PageBox& box) const {
    return {cellIndex(box.left - area_.left, cellPt_, columns_),
            cellIndex(box.right - area_.left, cellPt_, columns_),
            cellIndex(box.top - area_.top, cellPt_, rows_),
            cellIndex(box.bottom - area_.top, cellPt_, rows_)};
}

// Reserves without testing for overlap, so marks may lie over one another. The box is stored once
// and its index goes into every cell it touches; those indices rely on boxes_ keeping its order.
void PlacementBoard::occupy(const PageBox& box) {
    const std::size_t index = boxes_.size();
    boxes_.push_back(box);
    const CellRange range = cellsOf(box);
    for (std::size_t row = range.firstRow; row <= range.lastRow; ++row)
        for (std::size_t column = range.firstColumn; column <= range.lastColumn; ++column)
            cells_[row * columns_ + column].push_back(index);
}

// The box must lie wholly inside the area; writing the test as a negation also turns away NaN.
// Sharing a cell only makes two boxes candidates, and boxesOverlap decides.
bool PlacementBoard::isFree(const PageBox& box) const {
    if (!(box.left >= area_.left && box.right <= area_.right && box.top >= area_.top &&
          box.bottom <= area_.bottom))
        return false;
    const CellRange range = cellsOf(box);
    for (std::size_t row = range.firstRow; row <= range.lastRow; ++row)
        for (std::size_t column = range.firstColumn; column <= range.lastColumn; ++column)
            for (const std::size_t index : cells_[row * columns_ + column])
                if (boxesOverlap(box, boxes_[index])) return false;
    return true;
}

namespace {

// The eight tries at `gap` from the object's edge, in order of preference.
std::array<PagePoint, 8> triesAt(PagePoint centre, double gap, double width, double fontSize) {
    const double height = textHeight(fontSize);
    // Baselines: level with the centre, and a label's height above and below.
    const double level = centre.y + (kTextAscent - kTextDescent) * fontSize / 2;
    // Splits the gap equally over x and y, so the label's nearest corner is `gap` from the centre:
    // a gap of 10 gives 7.07 each way.
    const double diagonal = gap * std::sqrt(0.5);
    const double upper = centre.y - diagonal - kTextDescent * fontSize;
    const double lower = centre.y + diagonal + kTextAscent * fontSize;
    // Right, left, the two right-hand diagonals, the two left-hand ones, then centred above and
    // below.
    return {{
        {centre.x + gap, level},
        {centre.x - gap - width, level},
        {centre.x + diagonal, upper},
        {centre.x + diagonal, lower},
        {centre.x - diagonal - width, upper},
        {centre.x - diagonal - width, lower},
        {centre.x - width / 2, centre.y - gap - kTextDescent * fontSize},
        {centre.x - width / 2, centre.y + gap + height - kTextDescent * fontSize},
    }};
}

}  // namespace

// The gap counts from the centre, so clearance should cover the object's own extent. With
// clearance 3 and font size 8 the first ring is at 5 and the second at 10.6. All eight places of
// the near ring are tried before the farther one.
std::optional<PagePoint> placeBeside(PlacementBoard& board, PagePoint centre, double clearance,
                                     double width, double fontSize) {
    const double gap = clearance + kGapPerFontSize * fontSize;
    for (const double farther : kFartherInFontSizes) {
        for (const PagePoint& at : triesAt(centre, gap + farther * fontSize, width, fontSize)) {
            const PageBox box = textBox(at, width, fontSize);
            if (!board.isFree(box)) continue;
            board.occupy(box);
            return at;
        }
    }
    return std::nullopt;
}

// For labels centred on a point, which move only up or down. With a height of 10 the baseline
// shifts by 0, -10, 10 and so on to 40, trying up before down.
std::optional<PagePoint> placeAround(PlacementBoard& board, PagePoint centre, double width,
                                     double fontSize) {
    const double height = textHeight(fontSize);
    const double baseline = centre.y + (kTextAscent - kTextDescent) * fontSize / 2;
    for (const double shift : kShiftsInHeights) {
        const PagePoint at{centre.x - width / 2, baseline + shift * height};
        const PageBox box = textBox(at, width, fontSize);
        if (!board.isFree(box)) continue;
        board.occupy(box);
        return at;
    }
    // Nothing was reserved, so the board is unchanged and the caller has to do without this label.
    return std::nullopt;
}

}  // namespace caelomap
