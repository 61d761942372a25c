// Centred lines of the text grid, as the loading messages and the title
// screen write them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/program.h"
#include "platform/machine/rounding.h"
#include "platform/machine/screen_services.h"

namespace caelomap {

// The column at which `length` characters stand centred in `width` columns:
// (width - length) / 2 rounded to the nearest integer, halves to the even
// neighbour, never before column 1.
inline int centredColumn(std::size_t length, double width = kTextColumns) {
    return std::max(1, roundToInt((width - static_cast<double>(length)) / 2.0));
}

// Writes `text` as a centred line on the cursor's row and ends the line; the
// text is kept in `lineText`, the work text of centred lines.
inline void writeCentredLine(Program& p, std::string text) {
    p.state.lineText = std::move(text);
    p.screen.tabTo(centredColumn(p.state.lineText.size()));
    p.screen.writeText(p.state.lineText, true);
}

}  // namespace caelomap
