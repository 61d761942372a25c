// The chart's layers, installed in one place for every run.
#pragma once

namespace caelomap {

struct Program;

// Installs every layer of the chart in the program's list; a layer of a kind
// already installed is replaced.
void installChartLayers(Program& p);

}  // namespace caelomap
