// Where the chart page goes: C sends it to the printer port (the system
// printer as a PDF through lp, or the --print-to file), --chart writes it
// to a file as a PDF, an SVG or a PNG.
#pragma once

#include <optional>
#include <string>

#include "chart_page/chart_page.h"

namespace caelomap {

struct Program;

// The pixels per point of a PNG of the page: 150 dots per inch.
inline constexpr double kChartPngPixelsPerPoint = 150.0 / 72.0;

// What the page of the program's chart is made from: the paper, the
// program's style and the moment the chart shows.
ChartPageRequest chartPageRequest(const Program& p, PaperSize paper);

// C: the page on the printer's paper to the printer port; the status row
// says that it was printed, or why not (the printer's message, with a beep).
void printChartPage(Program& p);

// Writes the page, on the paper the print system or the locale gives, to
// `file` as its extension says, whole or not at all; the reason when it
// could not.
std::optional<std::string> writeChartPageFile(const Program& p, const std::string& file);

}  // namespace caelomap
