#pragma once

namespace caelomap {

struct Program;

// F1: the key summary on the other page; any key returns to the chart.
void showHelpScreen(Program& p);

}  // namespace caelomap
