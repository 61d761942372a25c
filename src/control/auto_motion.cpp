// Automatic time motion: the field centre moves a quarter of an hour of right
// ascension per step, each new chart drawn on the hidden page and shown once
// it is finished, until the Space bar is seen after a shown step.
#include "control/auto_motion.h"

#include "chart/star_plot.h"
#include "core/program.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/pages.h"
#include "furniture/status_line.h"

namespace caelomap {
namespace {

constexpr float kHoursPerStep = 0.25f;
constexpr float kStepsPerDay = 96.0f;  // 96 quarter hours: the sky has turned once
constexpr float kStepsPerHour = 4.0f;

constexpr int kMotionColour = 3;
constexpr int kStopHintColour = 2;
constexpr int kElapsedLabelColour = 3;
constexpr int kElapsedColour = 6;

void writeMotionTitle(Program& p) {
    writeInColour(p, kMotionColour, "Automatic Motion ...");
    writeInColour(p, kStopHintColour, " SPACE to stop");
}

void writeElapsedTime(Program& p) {
    clearStatusLine(p);
    writeMotionTitle(p);
    writeInColour(p, kElapsedLabelColour, "  Elapsed time: ");
    p.screen.setTextColour(kElapsedColour);
    p.screen.writeNumber("##.##", p.state.motionSteps / kStepsPerHour);
    p.screen.writeText(" hours", false);
}

// One step: the next chart on the hidden page, then shown.
void takeStep(Program& p) {
    ChartState& s = p.state;
    s.pageFlag = (s.pageFlag == 0) ? 1 : 0;
    selectPages(p);
    s.centreRaHours += kHoursPerStep;
    s.motionSteps += 1.0f;
    if (s.motionSteps >= kStepsPerDay) s.motionSteps = 0.0f;
    plotChart(p);
    writeElapsedTime(p);
    s.visualPage = s.pageFlag;
    selectPages(p);
}

}  // namespace

void autoMotion(Program& p) {
    ChartState& s = p.state;
    s.motionSteps = 0.0f;
    hideCrosshair(p);
    clearStatusLine(p);
    writeMotionTitle(p);
    do {
        takeStep(p);
        // Any key other than Space is taken from the keyboard and dropped.
        s.keyText = p.screen.pollKey();
    } while (s.keyText != " ");
    clearStatusLine(p);
    showColourSlots(p);
    showCrosshair(p);
}

}  // namespace caelomap
