// The crosshair at (crossX, crossY). Without the mouse it is a red cross
// drawn into the active page: two arms of 11 pixels whose covered pixels are
// saved first and put back when it is hidden; the centre pixel is saved twice
// and never painted, so a star under the centre stays visible. The arms end
// at the chart's last row. With the mouse the driver's pointer stands in for
// it.
#include "furniture/crosshair.h"

#include "core/program.h"

namespace caelomap {
namespace {

constexpr int kCrossColour = 12;
constexpr int kArmPixels = 11;
constexpr int kCentreEntry = 6;                 // entry k covers the offset k - 6
constexpr int kVerticalArmOffset = kArmPixels;  // entries 12-22 hold the vertical arm

void callPointer(Program& p, Integer function) {
    p.state.mouseM1 = function;
    callMouseDriver(p);
}

void showPointer(Program& p) {
    ChartState& s = p.state;
    callPointer(p, kMouseShowPointer);
    s.mouseCursorState = 1;
    s.mouseM3 = s.crossX;
    s.mouseM4 = s.crossY;
    callPointer(p, kMouseMovePointer);
}

void hidePointer(Program& p) {
    callPointer(p, kMouseHidePointer);
    p.state.mouseCursorState = 0;
}

constexpr Integer kNotSaved = -1;  // as readPixel reports outside the viewport

// The arms stay on the chart rows: below the last of them lies the status
// row, whose text a restore would overwrite with pixels saved before it.
bool onChartRows(const ChartState& s, int y) { return static_cast<float>(y) < s.plotHeight; }

// Saves the attribute under an arm pixel and paints the pixel, unless it is
// the centre; a pixel below the chart is neither saved nor painted.
Integer drawArmPixel(Program& p, int x, int y, bool centre) {
    if (!onChartRows(p.state, y)) return kNotSaved;
    const auto saved = static_cast<Integer>(p.screen.readPixel(x, y));
    if (!centre) p.screen.plotPixel(x, y, kCrossColour);
    return saved;
}

// Puts a saved attribute back; a pixel that lay outside the viewport when it
// was saved, or below the chart, was saved as -1 and is left alone.
void restorePixel(Program& p, int x, int y, Integer saved) {
    if (saved >= 0) p.screen.plotPixel(x, y, saved);
}

}  // namespace

void showCrosshair(Program& p) {
    ChartState& s = p.state;
    if (s.mouseActive == 1 && s.mouseCursorState == 0) showPointer(p);
    if (s.mouseActive != 0 || s.crossDrawn == 1) return;
    for (int k = 1; k <= kArmPixels; ++k) {
        const bool centre = k == kCentreEntry;
        s.crossSave[k] = drawArmPixel(p, s.crossX + k - kCentreEntry, s.crossY, centre);
        s.crossSave[k + kVerticalArmOffset] =
            drawArmPixel(p, s.crossX, s.crossY + k - kCentreEntry, centre);
    }
    s.crossDrawn = 1;
}

void hideCrosshair(Program& p) {
    ChartState& s = p.state;
    if (s.mouseActive == 1 && s.mouseCursorState == 1) hidePointer(p);
    if (s.mouseActive != 0 || s.crossDrawn == 0) return;
    for (int k = 1; k <= kArmPixels; ++k) {
        restorePixel(p, s.crossX + k - kCentreEntry, s.crossY, s.crossSave[k]);
        restorePixel(p, s.crossX, s.crossY + k - kCentreEntry, s.crossSave[k + kVerticalArmOffset]);
    }
    s.crossDrawn = 0;
}

}  // namespace caelomap
