/*
 * Applies the state's page numbers to the display and reapplies the two palette entries after each
 * page change.
 */
#include "furniture/pages.h"

#include "core/colour_roles.h"
#include "core/program.h"

namespace caelomap {

void selectPages(Program& p) {
    p.screen.setGraphicsPages(p.state.pageFlag, p.state.visualPage);
    resetPalette(p);
}

void resetPalette(Program& p) {
    p.screen.setPaletteEntry(kYellowAttribute, kDarkYellow);
    restoreFigureColour(p);
}

void restoreFigureColour(Program& p) {
    p.screen.setPaletteEntry(kLineAttribute, p.state.palette8Normal);
}

void flipPage(Program& p) {
    ChartState& s = p.state;
    // The new page is both drawn on and shown; visualPage is neither used nor updated here.
    s.pageFlag = static_cast<Integer>(s.pageFlag == 0 ? 1 : 0);
    p.screen.setGraphicsPages(s.pageFlag, s.pageFlag);
    resetPalette(p);
}

}  // namespace caelomap
