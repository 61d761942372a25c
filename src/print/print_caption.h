// The caption line printed under a PDF chart: what the chart shows and when it
// was printed.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace caelomap {

struct ChartState;

// "CAELOMAP 8911 · RA=11h 9' DEC= 50°41' · width 120° · magnitude limit 6.0 ·
// UMA ORI · printed 2026-12-24 05:01 UTC" in UTF-8: the centre and width of
// the last plot (the chart on the screen) as the status row shows them, the constellations in the
// colour slots (the part is left out when every slot is empty), `sky` (the
// place and the moment of the chart, when it has a moment: "sky of 52°31'N
// 13°25'E at 2027-01-01 22:00 CET (21:00 UTC)") and the local time of printing.
std::string printCaption(const ChartState& s, const std::tm& printedAt, std::string_view sky = {});

}  // namespace caelomap
