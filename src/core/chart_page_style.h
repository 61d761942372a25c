// The inks of the chart page (--chart-style): black on white paper, or dark
// red on black for eyes used to the dark.
#pragma once

#include <cstdint>

namespace caelomap {

enum class ChartPageStyle : std::uint8_t { Paper, Night };

}  // namespace caelomap
