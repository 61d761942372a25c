/*
 * Moves the chart's moment by a step or to a typed time, and words that moment for the message
 * row, the window's title and the printout. The step keys and the prompt both end in moveClockTo,
 * which does no range check itself, so the years are tested before it is called. The state lies in
 * p.skyMoment and p.clockStep; either may be empty, and then the present moment or the default
 * step stands in. A refused entry leaves both unchanged.
 */
#include "control/sky_clock.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "chart/star_plot.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"
#include "platform/machine/screen_services.h"
#include "print/screen_dump.h"
#include "sky/place_and_time.h"
#include "sky/sidereal_time.h"
#include "sky/time_zone.h"
#include "sky/zenith.h"

namespace caelomap {
namespace {

using std::chrono::milliseconds;

constexpr const char* kPrompt = "Time: ";
constexpr std::size_t kEntryLength = 32;
constexpr const char* kUtf8DegreeSign = "\u00B0";
constexpr const char* kStepForm = "a moment, now, or a step: +1h -1d 10m 1sd";
// The zenith field is recognised by its centre: within this of the zenith.
constexpr double kSameCentreDeg = 1e-3;
// The longest step the clock takes: the moment must stay within the years
// the sky is computed for.
constexpr double kLongestStepDays = 366.0 * 100;

// The factor is a double so that a fraction such as 1.5h is multiplied out before it is rounded to
// whole milliseconds.
struct StepUnit {
    const char* suffix;
    double milliseconds;
};
// Longer suffixes first, so that "sd" is not read as "d".
constexpr StepUnit kStepUnits[] = {
    {"sd", 86164091.0}, {"s", 1000.0},     {"m", 60000.0},
    {"h", 3600000.0},   {"d", 86400000.0}, {"w", 604800000.0},
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for non-ASCII input.
std::string lowered(std::string_view text) {
    std::string out;
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A signed number of a unit, or nothing when the text is not a step.
std::optional<milliseconds> readStep(const std::string& text) {
    // The first suffix that fits decides: a bad number before it ends the search. A bare "d" fits
    // none, as at least one character must precede the suffix.
    for (const StepUnit& unit : kStepUnits) {
        const std::string suffix = unit.suffix;
        if (text.size() <= suffix.size() || !text.ends_with(suffix)) continue;
        std::string number = text.substr(0, text.size() - suffix.size());
        double sign = 1;
        if (number.front() == '+' || number.front() == '-') {
            sign = number.front() == '-' ? -1 : 1;
            number.erase(0, 1);
        }
        // Only digits and points may follow the one sign, which keeps out a second sign, an
        // exponent and words such as "inf" that from_chars would read.
        if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos)
            return std::nullopt;
        double value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // For "1.2.3h" the reading stops after 1.2, so the end check rejects it instead of
        // dropping the rest.
        if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
        const double ms = sign * value * unit.milliseconds;
        // Checked before rounding, so the value is sure to fit the integer. For example, "-1.5h"
        // gives -1 * 1.5 * 3600000 = -5400000 ms, far inside the limit of 36600 days.
        if (!(std::fabs(ms) <= kLongestStepDays * 86400000.0)) return std::nullopt;
        return milliseconds(std::llround(ms));
    }
    return std::nullopt;
}

// The angle between two directions by the spherical law of cosines, which needs no special case
// where right ascension wraps from 24 h to 0 h. Rounding can push the cosine slightly past 1,
// where acos gives NaN and two equal positions would no longer count as the same, hence the clamp.
double separationDeg(const SkyPosition& a, const SkyPosition& b) {
    constexpr double kDeg = 3.14159265358979323846 / 180;
    const double ra1 = a.raHours * 15 * kDeg, ra2 = b.raHours * 15 * kDeg;
    const double d1 = a.decDeg * kDeg, d2 = b.decDeg * kDeg;
    const double c =
        std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(ra1 - ra2);
    return std::acos(std::fmin(1.0, std::fmax(-1.0, c))) / kDeg;
}

// Whether the field is centred on the zenith of the chart's moment.
bool showsZenith(const Program& p) {
    // The centre is stored in floats and the zenith is computed in doubles, so they are compared
    // within a tolerance and not for equality.
    if (!p.observer || !p.skyMoment) return false;
    const SkyPosition zenith = zenithJ2000(p.observer->place, *p.skyMoment);
    return separationDeg({p.state.centreRaHours, p.state.centreDecDeg}, zenith) < kSameCentreDeg;
}

bool homeIsZenith(const Program& p) {
    if (!p.observer || !p.skyMoment) return false;
    const SkyPosition zenith = zenithJ2000(p.observer->place, *p.skyMoment);
    return separationDeg({p.state.homeRaHours, p.state.homeDecDeg}, zenith) < kSameCentreDeg;
}

// The width is left alone. The home field is copied from the rounded centre, so the two hold
// identical values.
void centreOn(ChartState& s, const SkyPosition& where, bool alsoHome) {
    s.centreRaHours = static_cast<float>(where.raHours);
    if (s.centreRaHours >= kHoursPerDay) s.centreRaHours = 0;
    s.centreDecDeg = static_cast<float>(where.decDeg);
    if (!alsoHome) return;
    s.homeRaHours = s.centreRaHours;
    s.homeDecDeg = s.centreDecDeg;
}

// Also brings back the crosshair that askForTime hid. The chart and its moment are not touched.
void refuse(Program& p, const std::string& message) {
    clearStatusLine(p);
    writeInColour(p, kMessageColour, message.substr(0, kStatusMessageWidth));
    p.screen.setTextColour(kPlainColour);
    p.screen.beep();
    showCrosshair(p);
}

UtcMoment momentToStepFrom(const Program& p) {
    return p.skyMoment.value_or(p.observer ? presentMoment(*p.observer, computerClock())
                                           : computerClock());
}

// The moments the sky is computed for: the years 1000 to 3000.
bool withinYears(UtcMoment moment) {
    using namespace std::chrono;
    // floor rounds towards the past, so moments before 1970 also fall on their right day. The
    // first and the last year count in full, by UTC.
    const year y = year_month_day{floor<days>(moment)}.year();
    return y >= year{kEarliestYear} && y <= year{kLatestYear};
}

// Moves the clock, or refuses a moment outside the years.
void moveClockWithin(Program& p, UtcMoment moment) {
    if (!withinYears(moment)) {
        refuse(p, "The clock stays within the years 1000 to 3000");
        return;
    }
    moveClockTo(p, moment);
}

// The direction is -1 or 1. askForTime stores the step without its sign, so the key alone decides
// which way the clock goes.
void stepClock(Program& p, int direction) {
    const milliseconds step = p.clockStep.value_or(kDefaultClockStep);
    moveClockWithin(p, momentToStepFrom(p) + direction * step);
}

}  // namespace

Parsed<ClockEntry> readClockEntry(std::string_view text, UtcMoment now, const std::string& zone) {
    const std::string typed = lowered(trimmed(text));
    if (typed.empty()) return ParseFailure{"nothing typed"};
    if (typed == "now") return ClockEntry{now, std::nullopt};
    if (const auto step = readStep(typed)) return ClockEntry{std::nullopt, *step};
    const Parsed<WrittenTime> written = readWrittenTime(trimmed(text));
    if (!written) {
        // Text that hardly looks like a date gets the general hint: "5x" has none of the marks and
        // "12:30" is too short. Something like "2027-13-01" gets the date reader's own reason if
        // it is refused.
        if (typed.find_first_of("-:t") == std::string::npos || typed.size() < 8)
            return ParseFailure{std::string("expected ") + kStepForm};
        return ParseFailure{written.reason()};
    }
    return ClockEntry{momentOf(*written, zone), std::nullopt};
}

// Skips the 11 characters "2027-01-01 " of the UTC text, which relies on four-digit years. The UTC
// date is therefore not shown, even where it differs from the local one. A zone whose text equals
// the UTC text gives it once.
std::string momentLine(UtcMoment moment, const std::string& zone) {
    const std::string utc = utcMinuteText(moment);  // "2027-01-01 21:00 UTC"
    std::string local = localTimeText(zone, moment);
    if (local == utc) return local;
    return local + " (" + utc.substr(11) + ")";
}

std::string chartZone(const Program& p) { return p.observer ? p.observer->zone : p.momentZone; }

std::string clockCaption(const Program& p) {
    if (!p.skyMoment) return "";
    const std::string when = momentLine(*p.skyMoment, chartZone(p));
    if (p.observer) return overheadCaption(p.observer->place, when, kUtf8DegreeSign);
    return "CAELOMAP, from the Earth's centre, " + when;
}

std::string printedSkyText(const Program& p) {
    if (!p.skyMoment) return "";
    const std::string when = momentLine(*p.skyMoment, chartZone(p));
    if (!p.observer) return "sky from the Earth's centre at " + when;
    // "Overhead at 52°31'N 13°25'E, ..." less its first word and comma.
    const std::string place = overheadCaption(p.observer->place, "", kUtf8DegreeSign);
    // With an empty time the caption ends in a comma and a space, so 12 bytes go at the front and
    // 2 at the end. A change to the wording in overheadCaption must be matched here.
    const std::string at = "Overhead at ";
    return "sky of " + place.substr(at.size(), place.size() - at.size() - 2) + " at " + when;
}

void printScreenOfTheSky(Program& p) { printScreen(p, printedSkyText(p)); }

void moveClockTo(Program& p, UtcMoment moment) {
    // Both questions must be asked before the moment changes, because they compare the centres
    // with the zenith of the old moment. The home field moves only together with the field: if the
    // user has panned away, both stay.
    const bool followZenith = showsZenith(p);
    const bool homeFollows = homeIsZenith(p);
    p.skyMoment = moment;
    if (followZenith) centreOn(p.state, zenithJ2000(p.observer->place, moment), homeFollows);
    replotChart(p);
    clearStatusLine(p);
    writeInColour(p, kEchoColour, momentLine(moment, chartZone(p)));
    p.screen.setTextColour(kPlainColour);
    p.screen.setCaption(clockCaption(p));
}

void stepClockBack(Program& p) { stepClock(p, -1); }
void stepClockForward(Program& p) { stepClock(p, 1); }

void askForTime(Program& p) {
    hideCrosshair(p);
    clearStatusLine(p);
    writeInColour(p, kPromptColour, kPrompt);
    p.screen.setTextColour(kEchoColour);
    p.screen.moveCursor(p.screen.cursorRow(), p.screen.cursorColumn(), true);
    EntryLineOptions options;
    options.maxLength = kEntryLength;
    options.escCancels = true;
    options.lastKey = &p.state.keyText;
    const std::optional<std::string> typed = p.screen.readEntryLine(options);
    p.screen.moveCursor(p.screen.cursorRow(), p.screen.cursorColumn(), false);
    p.screen.setTextColour(kPlainColour);
    // No result and an empty line both cancel. A line of spaces goes on and is refused by
    // readClockEntry as nothing typed.
    if (!typed || typed->empty()) {
        clearStatusLine(p);
        writeInColour(p, kMessageColour, "Cancelled ...");
        p.screen.setTextColour(kPlainColour);
        showCrosshair(p);
        return;
    }
    // Read after the typing is done, so "now" means the moment of entry and not the one when the
    // prompt appeared.
    const UtcMoment now =
        p.observer ? presentMoment(*p.observer, computerClock()) : computerClock();
    const Parsed<ClockEntry> entry = readClockEntry(*typed, now, chartZone(p));
    if (!entry) {
        refuse(p, "Time " + *typed + ": " + entry.reason());
        return;
    }
    if (entry->step) {
        // Catches "0h" and also steps that round to nothing, such as 0.0001s. Stored as the step,
        // zero would leave the step keys without effect.
        if (entry->step->count() == 0) {
            refuse(p, "Time " + *typed + ": a step of nothing");
            return;
        }
        const UtcMoment target = momentToStepFrom(p) + *entry->step;
        // Tested here and not through moveClockWithin, so that a refused step does not replace the
        // stored one.
        if (!withinYears(target)) {
            refuse(p, "The clock stays within the years 1000 to 3000");
            return;
        }
        // After "-1d" the clock has gone back a day and the stored step is one day, so the forward
        // key still moves forward.
        p.clockStep = std::chrono::abs(*entry->step);
        moveClockTo(p, target);
        return;
    }
    // An entry without a step has a moment, since readClockEntry fills exactly one of the two. The
    // stored step is kept.
    moveClockWithin(p, *entry->moment);
}

}  // namespace caelomap
