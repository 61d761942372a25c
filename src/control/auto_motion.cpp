// Automatic time motion: the field centre moves a quarter of an hour of right
// ascension per step, each new chart drawn on the hidden page and shown once
// it is finished, until the Space bar is seen after a shown step.
#include "control/auto_motion.h"

#include "bodies/sky_frame.h"
#include "chart/star_plot.h"
#include "control/sky_clock.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/pages.h"
#include "furniture/status_line.h"
#include "sky/sidereal_time.h"
#include "sky/time_zone.h"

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

// With an observer the motion is the clock's: "Automatic Motion ... SPACE
// to stop  2027-01-01 22:15 CET".
void writeMotionMoment(Program& p) {
    clearStatusLine(p);
    writeMotionTitle(p);
    writeInColour(p, kElapsedLabelColour, "  ");
    writeInColour(p, kElapsedColour, localTimeText(chartZone(p), *p.skyMoment));
}

// The moment moves by the clock's step and the field turns with the sky
// about the true pole of date, so that it keeps its place over the horizon.
void advanceTheSky(Program& p) {
    ChartState& s = p.state;
    const UtcMoment from = *p.skyMoment;
    const UtcMoment to = from + p.clockStep.value_or(kDefaultMotionStep);
    constexpr double kRadPerHour = 3.14159265358979323846 / 12;
    constexpr double kRadPerDeg = 3.14159265358979323846 / 180;
    const SkyFrame before = skyFrameOf(from, p.observer->place);
    const SkyDirection centre =
        turnedWithTheSky({s.centreRaHours * kRadPerHour, s.centreDecDeg * kRadPerDeg}, before,
                         frameLater(before, to));
    s.centreRaHours = static_cast<float>(centre.raRad / kRadPerHour);
    if (s.centreRaHours >= kHoursPerDay) s.centreRaHours = 0;
    s.centreDecDeg = static_cast<float>(centre.decRad / kRadPerDeg);
    p.skyMoment = to;
}

bool clockMotion(const Program& p) { return p.observer && p.skyMoment; }

// One step: the next chart on the hidden page, then shown.
void takeStep(Program& p) {
    ChartState& s = p.state;
    s.pageFlag = (s.pageFlag == 0) ? 1 : 0;
    selectPages(p);
    if (clockMotion(p)) {
        advanceTheSky(p);
    } else {
        s.centreRaHours += kHoursPerStep;
    }
    s.motionSteps += 1.0f;
    if (s.motionSteps >= kStepsPerDay) s.motionSteps = 0.0f;
    plotChart(p);
    if (clockMotion(p)) {
        writeMotionMoment(p);
    } else {
        writeElapsedTime(p);
    }
    s.visualPage = s.pageFlag;
    selectPages(p);
}

// With an observer in a window a step is shown for a second, the keys polled
// meanwhile; the last key polled is returned. Without one, or headless,
// the next step follows at once.
KeyToken waitForThePace(Program& p, UtcMoment stepStarted) {
    KeyToken key = p.screen.pollKey();
    if (!clockMotion(p) || p.observer->clockStands) return key;
    constexpr std::chrono::seconds kPace{1};
    while (key != " " && computerClock() - stepStarted < kPace) key = p.screen.pollKey();
    return key;
}

}  // namespace

void autoMotion(Program& p) {
    ChartState& s = p.state;
    s.motionSteps = 0.0f;
    hideCrosshair(p);
    clearStatusLine(p);
    writeMotionTitle(p);
    do {
        const UtcMoment stepStarted = computerClock();
        takeStep(p);
        // Any key other than Space is taken from the keyboard and dropped.
        s.keyText = waitForThePace(p, stepStarted);
    } while (s.keyText != " ");
    if (clockMotion(p)) p.screen.setCaption(clockCaption(p));
    clearStatusLine(p);
    showColourSlots(p);
    showCrosshair(p);
}

}  // namespace caelomap
