#pragma once

namespace caelomap {

struct Program;

// Title, credits and description over the chart; on the first chart also the
// constellation caption, the help hint and the version.
void showTitleScreen(Program& p);

}  // namespace caelomap
