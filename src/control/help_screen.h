#pragma once

#include <span>

namespace caelomap {

struct Program;

// A place for one line of the further keys: row, first column, and the
// characters it has room for. The key table's help-page lines take them in
// order.
struct HelpSlot {
    int row;
    int column;
    int width;
};
std::span<const HelpSlot> furtherKeySlots();

// F1: the key summary on the other page; any key returns to the chart.
void showHelpScreen(Program& p);

}  // namespace caelomap
