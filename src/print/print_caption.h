// The caption line printed under a PDF chart: what the chart shows and when it
// was printed.
#pragma once

#include <ctime>
#include <string>

namespace caelomap {

struct ChartState;

// "CAELOMAP 8911 · RA=11h 9' DEC= 50°41' · width 120° · magnitude limit 6.0 ·
// UMA ORI · printed 2026-12-24 05:01 UTC" in UTF-8: the centre and width of
// the last plot (the chart on the screen) as the status row shows them, the constellations in the
// colour slots (the part is left out when every slot is empty) and the local time of printing.
std::string printCaption(const ChartState& s, const std::tm& printedAt);

}  // namespace caelomap
