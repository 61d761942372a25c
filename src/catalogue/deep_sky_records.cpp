/*
 * Turns one line of the deep-sky file into a DeepSkyObject, or into nothing as soon as a part is
 * malformed. parseDeepSkyRecord first checks the length and the blank columns between fields; the
 * small readers below index the record without bounds checks and depend on that. Each reader
 * returns nothing or -1 for a bad field, and the object is filled only once all the fixed fields
 * are good. The text after the fixed columns is then split into designations and names. Nothing is
 * kept between calls.
 */
#include "catalogue/deep_sky_records.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/sky_units.h"

namespace caelomap {
namespace {

// Columns of a record (0-based): "GX 004244.4 +411609  177.8   69.7  35  3.4 M 31|..."
constexpr std::size_t kKindAt = 0;
constexpr std::size_t kRaAt = 3;        // hhmmss.s
constexpr std::size_t kDecSignAt = 12;  // + or -
constexpr std::size_t kDecAt = 13;      // ddmmss
constexpr std::size_t kMajorAt = 20, kSizeWidth = 6;
constexpr std::size_t kMinorAt = 27;
constexpr std::size_t kAngleAt = 34, kAngleWidth = 3;
constexpr std::size_t kMagnitudeAt = 38, kMagnitudeWidth = 4;
constexpr std::size_t kListsAt = 43;
// The columns between fields, which must be blank: a record shifted by one column is then likely
// to be refused instead of read with digits in the wrong field.
constexpr std::array<std::size_t, 7> kSeparatorsAt{2, 11, 19, 26, 33, 37, 42};

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180;

constexpr std::array<std::pair<std::string_view, ObjectKind>, 9> kKindCodes{{
    {"GX", ObjectKind::Galaxy},
    {"OC", ObjectKind::OpenCluster},
    {"GC", ObjectKind::GlobularCluster},
    {"PN", ObjectKind::PlanetaryNebula},
    {"BN", ObjectKind::BrightNebula},
    {"DN", ObjectKind::DarkNebula},
    {"SR", ObjectKind::SupernovaRemnant},
    {"CN", ObjectKind::ClusterWithNebula},
    {"OT", ObjectKind::OtherDeepSky},
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The whole number of `width` digits at `at`, or -1.
int digitsAt(std::string_view record, std::size_t at, std::size_t width) {
    int value = 0;
    // The record must reach at + width. A blank counts as a non-digit, so " 4" gives -1, not 4.
    for (std::size_t i = at; i < at + width; ++i) {
        if (!isDigit(record[i])) return -1;
        value = value * 10 + (record[i] - '0');
    }
    return value;
}

// A right-aligned decimal number in a field of blanks, digits and at most
// one point; nothing when the field is blank or anything else.
std::optional<double> decimalField(std::string_view field) {
    // Only leading blanks are skipped; one after a digit fails the field, as does a sign, so a
    // result is never negative.
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    if (i == field.size()) return std::nullopt;
    double whole = 0;
    double scale = 0;  // 0 before the point, then 0.1, 0.01, ...
    bool digits = false;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        // `scale` also tells whether the point has been seen, so a second point falls through to
        // the refusal below.
        if (c == '.' && scale == 0) {
            scale = 0.1;
        } else if (isDigit(c)) {
            digits = true;
            if (scale == 0) {
                whole = whole * 10 + (c - '0');
            } else {
                // For "3.4", whole is 3 and scale 0.1 here, which adds 0.4 and leaves 0.01 for a
                // next digit.
                whole += scale * (c - '0');
                scale /= 10;
            }
        } else {
            return std::nullopt;
        }
    }
    // Refuses a lone point, while "5." and ".5" pass.
    if (!digits) return std::nullopt;
    return whole;
}

// "hhmmss.s" in the catalogue's radians of right ascension, or nothing.
std::optional<double> rightAscension(std::string_view record) {
    const int hours = digitsAt(record, kRaAt, 2);
    const int minutes = digitsAt(record, kRaAt + 2, 2);
    const std::optional<double> seconds = decimalField(record.substr(kRaAt + 4, 4));
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || !seconds || *seconds >= 60) {
        return std::nullopt;
    }
    // "004244.4" is 0 + 42/60 + 44.4/3600 = 0.71233 hours before the conversion.
    return (hours + minutes / 60.0 + *seconds / 3600.0) * kRadiansPerHourDouble;
}

// "+ddmmss" as radians, or nothing.
std::optional<double> declination(std::string_view record) {
    // The sign is kept apart from the degrees, since -00 would lose it as an integer: "-003000" is
    // half a degree south.
    const char sign = record[kDecSignAt];
    const int degrees = digitsAt(record, kDecAt, 2);
    const int minutes = digitsAt(record, kDecAt + 2, 2);
    const int seconds = digitsAt(record, kDecAt + 4, 2);
    if ((sign != '+' && sign != '-') || degrees < 0 || minutes < 0 || minutes > 59 || seconds < 0 ||
        seconds > 59) {
        return std::nullopt;
    }
    const double value = degrees + minutes / 60.0 + seconds / 3600.0;
    // Tested on the sum, so 900000 passes and 900001 does not.
    if (value > 90) return std::nullopt;
    return (sign == '-' ? -value : value) * kRadiansPerDegree;
}

// Splits `text` at every `separator`; empty pieces are malformed.
bool splitList(std::string_view text, char separator, std::vector<std::string>& into) {
    // An empty text or a separator at the end leaves an empty piece and fails. Pieces already
    // added stay in `into`, so the caller must drop it on failure.
    while (true) {
        const std::size_t end = text.find(separator);
        const std::string_view piece = text.substr(0, end);
        if (piece.empty()) return false;
        into.emplace_back(piece);
        if (end == std::string_view::npos) return true;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::optional<ObjectKind> deepSkyKindOfCode(std::string_view code) {
    for (const auto& [text, kind] : kKindCodes) {
        if (text == code) return kind;
    }
    return std::nullopt;
}

std::optional<DeepSkyObject> parseDeepSkyRecord(std::string_view record) {
    // At least one character must follow the fixed columns, which also keeps every substr and
    // index below in range.
    if (record.size() <= kListsAt) return std::nullopt;
    for (const std::size_t at : kSeparatorsAt) {
        if (record[at] != ' ') return std::nullopt;
    }
    DeepSkyObject object;
    const std::optional<ObjectKind> kind = deepSkyKindOfCode(record.substr(kKindAt, 2));
    const std::optional<double> ra = rightAscension(record);
    const std::optional<double> dec = declination(record);
    const std::optional<double> major = decimalField(record.substr(kMajorAt, kSizeWidth));
    const std::optional<double> minor = decimalField(record.substr(kMinorAt, kSizeWidth));
    const std::optional<double> angle = decimalField(record.substr(kAngleAt, kAngleWidth));
    const std::string_view magnitude = record.substr(kMagnitudeAt, kMagnitudeWidth);
    const std::optional<double> magnitudeValue = decimalField(magnitude);
    // decimalField gives nothing for both a blank and a bad field. Only the magnitude may be
    // blank, so the two are told apart here.
    const bool magnitudeBlank = magnitude.find_first_not_of(' ') == std::string_view::npos;
    if (!kind || !ra || !dec || !major || !minor || !angle || *angle >= 360 ||
        (!magnitudeValue && !magnitudeBlank)) {
        return std::nullopt;
    }
    object.kind = *kind;
    object.raRad = *ra;
    object.decRad = *dec;
    object.majorArcmin = static_cast<float>(*major);
    object.minorArcmin = static_cast<float>(*minor);
    object.positionAngleDeg = static_cast<float>(*angle);
    object.hasMagnitude = magnitudeValue.has_value();
    // The 0 stored for a blank field is also a valid magnitude; hasMagnitude must be asked first.
    object.magnitude = static_cast<float>(magnitudeValue.value_or(0));

    std::string_view lists = record.substr(kListsAt);
    // "M 31|NGC 224;Andromeda Galaxy" gives two designations and one name. Without a ';' the whole
    // rest is designations and the names stay empty; a ';' with nothing after it is malformed.
    const std::size_t namesAt = lists.find(';');
    if (!splitList(lists.substr(0, namesAt), '|', object.designations)) return std::nullopt;
    if (namesAt != std::string_view::npos &&
        !splitList(lists.substr(namesAt + 1), '|', object.names)) {
        return std::nullopt;
    }
    return object;
}

}  // namespace caelomap
