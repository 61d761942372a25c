// Greedy placement of labels without overlaps: a board of the boxes already
// taken (star discs, symbols, labels), and the tries of one label beside its
// object, nearest first; the first try that overlaps nothing wins, a label
// with no free try is left out. Whoever asks first is served first, so the
// page asks for the most important labels first.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "print/vector_page.h"

namespace caelomap {

struct PageBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

inline bool boxesOverlap(const PageBox& a, const PageBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The box a text takes with its baseline's left end at `at`.
PageBox textBox(PagePoint at, double width, double fontSize);

class PlacementBoard {
public:
    // Boxes must lie inside `area` to be free; `cellPt` is the size of the
    // board's buckets, about the size of a label.
    explicit PlacementBoard(PageBox area, double cellPt = 24);

    void occupy(const PageBox& box);
    // Inside the area and overlapping no occupied box.
    bool isFree(const PageBox& box) const;

private:
    struct CellRange {
        std::size_t firstColumn, lastColumn, firstRow, lastRow;
    };
    CellRange cellsOf(const PageBox& box) const;

    PageBox area_;
    double cellPt_;
    std::size_t columns_;
    std::size_t rows_;
    std::vector<PageBox> boxes_;
    std::vector<std::vector<std::size_t>> cells_;  // indices into boxes_, per bucket
};

// A label of `width` x `fontSize` beside an object of radius `clearance` at
// `centre`: right, left, upper right, lower right, upper left, lower left,
// above, below, then the same a little farther out. The baseline's left end
// of the first free try, which is then occupied; nothing when every try is
// taken.
std::optional<PagePoint> placeBeside(PlacementBoard& board, PagePoint centre, double clearance,
                                     double width, double fontSize);

// A label centred on `centre`, or moved off it by up to a few label heights
// when that is taken; the baseline's left end, occupied, or nothing.
std::optional<PagePoint> placeAround(PlacementBoard& board, PagePoint centre, double width,
                                     double fontSize);

}  // namespace caelomap
