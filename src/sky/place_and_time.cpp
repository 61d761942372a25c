/*
 * Reads coordinates and times that people have written, and writes places and moments back as
 * text. A place is split at its comma and each half read against the axis it belongs to. A time
 * passes through two stages, first its form and then its ranges, and calendar arithmetic starts
 * only after both. Failures come back as a sentence to show, inside Parsed. A time that has been
 * read stays a wall-clock reading with a possible offset until momentOf makes it UTC.
 */
#include "sky/place_and_time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "platform/text/ascii_text.h"
#include "sky/time_zone.h"

namespace caelomap {
namespace {

constexpr const char* kPlaceForm =
    "expected LAT,LON in decimal degrees, such as 52.52,13.41 or 52.52N,13.41E";
constexpr const char* kTimeForm =
    "expected an ISO 8601 time such as 2026-12-24T22:00Z or 2026-12-24T23:00+01:00";
constexpr const char* kZoneMissing = "needs Z or an offset from UTC, such as +01:00";
constexpr int kMinutesPerDegree = 60;
constexpr int kMinutesPerHour = 60;
constexpr int kMillisecondDigits = 3;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;

// An optional sign, then digits with at most one decimal point; no exponent,
// no "inf" or "nan", so every accepted text is a finite number.
std::optional<double> readDecimal(std::string_view text) {
    // One sign at the most: a plus goes before the number is read, which
    // takes a minus itself.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // With a plus already removed, a minus is not skipped here, so "+-5" fails in the loop below.
    const std::size_t start = (!plus && !text.empty() && text.front() == '-') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (isAsciiDigit(text[i])) {
            digit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses "", "-" and ".", which the loop lets through; ".5" and "5." have a digit and pass.
    if (!digit) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for a double ends here as an error instead of becoming infinity.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// One of the two coordinates and its hemisphere letters.
struct Axis {
    const char* name;
    // Both letters must be upper case, because readCoordinate raises the text's last character
    // before comparing.
    char positive;
    char negative;
    double limitDeg;
};
constexpr Axis kLatitude{"latitude", 'N', 'S', kLatitudeLimitDeg};
constexpr Axis kLongitude{"longitude", 'E', 'W', kLongitudeLimitDeg};

// Words the range in the form the coordinate was written in: "(0 to 90N or 90S)" with a letter,
// "(-90 to 90)" without.
std::string rangeText(const Axis& axis, bool lettered) {
    char limit[48];
    if (lettered) {
        std::snprintf(limit, sizeof limit, "(0 to %g%c or %g%c)", axis.limitDeg, axis.positive,
                      axis.limitDeg, axis.negative);
    } else {
        std::snprintf(limit, sizeof limit, "(%g to %g)", -axis.limitDeg, axis.limitDeg);
    }
    return limit;
}

// Expects a piece with its outer blanks trimmed, as the last character decides the form. For
// "13.41W" the W sets the sign to -1 and is cut off, 13.41 goes through readDecimal, and the
// result is -13.41.
Parsed<double> readCoordinate(std::string_view piece, const Axis& axis) {
    const std::string named = std::string("the ") + axis.name;
    if (piece.empty()) return ParseFailure{named + " is missing"};
    const std::string quoted = named + " " + std::string(piece);
    std::string_view number = piece;
    double sign = 1;
    const char last = asciiUpper(piece.back());
    const bool lettered = last >= 'A' && last <= 'Z';
    if (lettered) {
        // Catches a letter of the other axis too, such as a longitude ending in N.
        if (last != axis.positive && last != axis.negative)
            return ParseFailure{quoted + " must end in " + axis.positive + " or " + axis.negative +
                                ", or in a digit"};
        // Trimmed again so that a blank before the letter, as in "52.52 N", is allowed.
        number = trimmedSpaces(piece.substr(0, piece.size() - 1));
        // readDecimal takes a sign itself, so without this check "-52S" would be negated twice and
        // come out as 52 north.
        if (!number.empty() && (number.front() == '-' || number.front() == '+'))
            return ParseFailure{quoted + " has both a sign and a hemisphere"};
        if (last == axis.negative) sign = -1;
    }
    const std::optional<double> value = readDecimal(number);
    if (!value) return ParseFailure{quoted + " is not a decimal number"};
    if (std::fabs(*value) > axis.limitDeg)
        return ParseFailure{quoted + " is out of range " + rangeText(axis, lettered)};
    return sign * *value;
}

// Reads a time text from left to right.
class Scanner {
public:
    // Keeps a view, so the text must outlive the scanner.
    explicit Scanner(std::string_view text) : text_(text) {}
    // Exactly `count` digits, as a number.
    std::optional<int> number(int count) {
        // Digits read before a failure stay consumed. The callers ask for at most four, which an
        // int holds easily.
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!isAsciiDigit(peek())) return std::nullopt;
            value = value * 10 + (text_[at_++] - '0');
        }
        return value;
    }
    // One character out of `choices`.
    bool take(std::string_view choices) {
        // The position moves only on a match, so a failed take can serve as a test for an optional
        // part.
        if (done() || choices.find(text_[at_]) == std::string_view::npos) return false;
        ++at_;
        return true;
    }
    // The digits of a decimal fraction in milliseconds: ".5" is 500; digits
    // past the third are dropped.
    std::optional<int> milliseconds() {
        if (!isAsciiDigit(peek())) return std::nullopt;
        int value = 0;
        int digits = 0;
        // Walks over the digits past the third without adding them, so a long fraction cannot
        // overflow `value`: ".2509" gives 250.
        for (; isAsciiDigit(peek()); ++at_, ++digits) {
            if (digits < kMillisecondDigits) value = value * 10 + (text_[at_] - '0');
        }
        // Fills up to three places: ".05" has value 5 after two digits, and one more step makes it
        // 50.
        for (; digits < kMillisecondDigits; ++digits) value *= 10;
        return value;
    }
    char peek() const { return done() ? '\0' : text_[at_]; }
    bool done() const { return at_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

struct TimeFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    // Set for Z as well, where the offset is 0; it tells "22:00Z" from a bare "22:00".
    bool hasOffset = false;
    // Hours and minutes are magnitudes with the sign apart, since in "-00:30" an hour of 0 could
    // not carry the minus.
    int offsetSign = 1, offsetHours = 0, offsetMinutes = 0;
};

// The zone: Z, or +HH, +HHMM, +HH:MM (or the same with -).
bool scanZone(Scanner& in, TimeFields& t) {
    if (in.take("Zz")) return true;
    // Looked at before the take, which does not tell which character it matched.
    if (in.peek() == '-') t.offsetSign = -1;
    if (!in.take("+-")) return false;
    const auto hours = in.number(2);
    if (!hours) return false;
    t.offsetHours = *hours;
    if (in.done()) return true;
    // The result is ignored because the colon is optional; "+01:" still fails at the minutes
    // below.
    in.take(":");
    const auto minutes = in.number(2);
    if (!minutes) return false;
    t.offsetMinutes = *minutes;
    return true;
}

// Seconds and their fraction, when the text has them.
bool scanSeconds(Scanner& in, TimeFields& t) {
    // No colon is no failure: the seconds keep their 0 and the scanner stands where the zone may
    // begin.
    if (!in.take(":")) return true;
    const auto second = in.number(2);
    if (!second) return false;
    t.second = *second;
    if (!in.take(".,")) return true;
    const auto millisecond = in.milliseconds();
    if (!millisecond) return false;
    t.millisecond = *millisecond;
    return true;
}

// The text's form, not yet its ranges: nothing, or why it fails.
std::optional<std::string> scanTime(std::string_view text, TimeFields& t) {
    Scanner in(text);
    const auto year = in.number(4);
    const bool dash1 = in.take("-");
    const auto month = in.number(2);
    const bool dash2 = in.take("-");
    const auto day = in.number(2);
    const bool separator = in.take("Tt ");
    const auto hour = in.number(2);
    const bool colon = in.take(":");
    const auto minute = in.number(2);
    // The steps above run on even after one has failed. Testing them together is enough, since a
    // later match cannot make up for a missing part.
    if (!(year && dash1 && month && dash2 && day && separator && hour && colon && minute))
        return kTimeForm;
    t.year = *year;
    t.month = *month;
    t.day = *day;
    t.hour = *hour;
    t.minute = *minute;
    if (!scanSeconds(in, t)) return kTimeForm;
    if (in.done()) return std::nullopt;
    // Whatever is left must be a zone and nothing after it, so "22:00Zx" is refused.
    t.hasOffset = true;
    if (!scanZone(in, t) || !in.done()) return kTimeForm;
    return std::nullopt;
}

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The fields' ranges: nothing, or which field is out of range.
std::optional<std::string> checkTime(const TimeFields& t, const std::chrono::year_month_day& date) {
    if (t.year < kEarliestYear || t.year > kLatestYear)
        return "the year " + std::to_string(t.year) + " is out of range (" +
               std::to_string(kEarliestYear) + " to " + std::to_string(kLatestYear) + ")";
    // Month before day: a bad month also makes the whole date not ok, and would otherwise be
    // reported as a bad day.
    if (!date.month().ok()) return "the month " + twoDigits(t.month) + " does not exist";
    // Knows the month's length and leap years: 2028-02-29 passes, 2027-02-29 does not.
    if (!date.ok())
        return "the day " + twoDigits(t.day) + " does not exist in " + std::to_string(t.year) +
               "-" + twoDigits(t.month);
    // Upper bounds are enough from here on, because the scanner reads these fields from bare
    // digits and they cannot be negative.
    if (t.hour > kLastHour) return "the hour " + twoDigits(t.hour) + " is out of range (00 to 23)";
    if (t.minute > kLastMinute)
        return "the minute " + twoDigits(t.minute) + " is out of range (00 to 59)";
    if (t.second > kLastSecond)
        return "the second " + twoDigits(t.second) + " is out of range (00 to 59)";
    if (t.offsetHours > kLastHour || t.offsetMinutes > kLastMinute)
        return "the offset " + std::string(t.offsetSign < 0 ? "-" : "+") +
               twoDigits(t.offsetHours) + ":" + twoDigits(t.offsetMinutes) +
               " is out of range (at most 23:59)";
    return std::nullopt;
}

// Degrees and minutes of arc, rounded to the minute, and the hemisphere:
// 52.52 is 52°31'N. A value that rounds to zero takes the positive letter.
std::string angleText(double valueDeg, const Axis& axis, std::string_view degreeSign) {
    // A value that is not finite is shown as 0, as lround has no defined result for it.
    const double size = std::isfinite(valueDeg) ? std::min(std::fabs(valueDeg), axis.limitDeg) : 0;
    // Rounded as a total before it is split, so that minutes carry into degrees: 52.995 gives 3180
    // minutes, which is 53 and 00, not 52 and 60.
    const long totalMinutes = std::lround(size * kMinutesPerDegree);
    const char hemisphere = (valueDeg < 0 && totalMinutes != 0) ? axis.negative : axis.positive;
    char text[48];
    const std::string sign(degreeSign);
    std::snprintf(text, sizeof text, "%ld%s%02ld'%c", totalMinutes / kMinutesPerDegree,
                  sign.c_str(), totalMinutes % kMinutesPerDegree, hemisphere);
    return text;
}

}  // namespace

Parsed<GeoPlace> readPlace(std::string_view text) {
    const auto comma = text.find(',');
    // Exactly one comma is allowed, which refuses decimal commas as in "52,52,13,41". An empty
    // half goes on to readCoordinate, which names the missing coordinate.
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
        return ParseFailure{kPlaceForm};
    const Parsed<double> latitude = readCoordinate(trimmedSpaces(text.substr(0, comma)), kLatitude);
    if (!latitude) return ParseFailure{latitude.reason()};
    const Parsed<double> longitude =
        readCoordinate(trimmedSpaces(text.substr(comma + 1)), kLongitude);
    if (!longitude) return ParseFailure{longitude.reason()};
    return GeoPlace{*latitude, *longitude};
}

Parsed<WrittenTime> readWrittenTime(std::string_view text) {
    using namespace std::chrono;
    TimeFields t;
    if (const auto failure = scanTime(text, t)) return ParseFailure{*failure};
    // year_month_day can hold a date that does not exist, which lets checkTime examine it
    // afterwards.
    const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                              day{static_cast<unsigned>(t.day)}};
    if (const auto failure = checkTime(t, date)) return ParseFailure{*failure};
    WrittenTime written;
    // The date is known to exist by now. The offset is not applied here, so `wall` remains the
    // reading as written.
    written.wall = local_days{date} + hours{t.hour} + minutes{t.minute} + seconds{t.second} +
                   milliseconds{t.millisecond};
    // The sign covers hours and minutes together: "-05:30" is -330 minutes.
    if (t.hasOffset)
        written.offset =
            minutes{t.offsetSign * (t.offsetHours * kMinutesPerHour + t.offsetMinutes)};
    return written;
}

Parsed<UtcMoment> readMoment(std::string_view text) {
    const Parsed<WrittenTime> written = readWrittenTime(text);
    if (!written) return ParseFailure{written.reason()};
    if (!written->offset) return ParseFailure{kZoneMissing};
    // The zone can be empty because the check above guarantees an offset, and momentOf then does
    // not look at the zone.
    return momentOf(*written, "");
}

UtcMoment momentOf(const WrittenTime& written, const std::string& zone) {
    // An offset in the text wins over `zone`. It is subtracted, as clocks east of Greenwich run
    // ahead: 23:00 at +01:00 is 22:00 UTC.
    if (written.offset) return UtcMoment{written.wall.time_since_epoch() - *written.offset};
    return momentOfWallClock(zone, written.wall);
}

std::string utcMinuteText(UtcMoment moment) {
    using namespace std::chrono;
    // Floor, not a cast, which would round towards 1970: half a minute before the epoch must read
    // 23:59 on 1969-12-31, not 00:00 the next day.
    const sys_time<minutes> minute = floor<minutes>(moment);
    const sys_days date = floor<days>(minute);
    const year_month_day ymd{date};
    const hh_mm_ss<minutes> clock{minute - date};
    char when[40];
    std::snprintf(when, sizeof when, "%04d-%02u-%02u %02d:%02d UTC", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()));
    return when;
}

std::string isoMomentText(UtcMoment moment) {
    using namespace std::chrono;
    const sys_days date = floor<days>(moment);
    const year_month_day ymd{date};
    // Since `date` is a floor, the difference lies within one day and is not negative, for moments
    // before 1970 too.
    const hh_mm_ss<milliseconds> clock{moment - date};
    char when[48];
    std::snprintf(when, sizeof when, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    std::string text = when;
    if (const auto ms = clock.subseconds().count(); ms != 0) {
        char fraction[8];
        // The leading zeros matter: 50 ms must be written ".050", as ".50" would be read back as
        // 500.
        std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(ms));
        text += fraction;
    }
    return text + "Z";
}

std::string overheadCaption(const GeoPlace& place, const std::string& localTime,
                            std::string_view degreeSign) {
    return "Overhead at " + angleText(place.latitudeDeg, kLatitude, degreeSign) + " " +
           angleText(place.longitudeDeg, kLongitude, degreeSign) + ", " + localTime;
}

}  // namespace caelomap
