// The stereographic projection of the catalogue around the field centre.
#pragma once

namespace caelomap {

struct Program;

void plotChart(Program& p);

}  // namespace caelomap
