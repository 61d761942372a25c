/*
 * Turns the text of a tab-separated zone table into places with a city, a zone and coordinates,
 * and finds one of them by name. The system's file is read whole and handed to the same parser
 * that takes any text, which splits a row into columns, reads the coordinates and cuts the city
 * out of the zone name. A row that fails a step is skipped without a report. Names are stored
 * unfolded, and the lookup folds both sides when it compares.
 */
#include "sky/named_places.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/text/ascii_text.h"
#include "sky/time_zone.h"

namespace caelomap {
namespace {

constexpr const char* kZoneTableFile = "zone1970.tab";
constexpr double kMinutesPerDegree = 60;
constexpr double kSecondsPerDegree = 3600;
constexpr std::size_t kCoordinatesColumn = 1;
constexpr std::size_t kZoneColumn = 2;

// The views point into `row`, so its text must outlive them. Empty columns are kept, which holds
// the later ones at their index.
std::vector<std::string_view> columnsOf(std::string_view row) {
    std::vector<std::string_view> columns;
    for (std::size_t at = 0;;) {
        const std::size_t tab = row.find('\t', at);
        // After the last tab `tab` is npos; the count is then larger than what is left, and substr
        // stops at the row's end.
        columns.push_back(row.substr(at, tab - at));
        if (tab == std::string_view::npos) return columns;
        at = tab + 1;
    }
}

std::optional<int> digitsValue(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing characters fail as well: "12a" stops the number before the end.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// One signed coordinate of `degreeDigits` degree digits, then minutes and
// perhaps seconds: "+5230" is 52.5, "-0740023" is -74.0064.
std::optional<double> readSexagesimal(std::string_view text, std::size_t degreeDigits) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return std::nullopt;
    const double sign = text.front() == '-' ? -1 : 1;
    const std::string_view digits = text.substr(1);
    // The length alone tells whether seconds are present: 4 or 6 digits for a latitude, 5 or 7 for
    // a longitude.
    if (digits.size() != degreeDigits + 2 && digits.size() != degreeDigits + 4) return std::nullopt;
    const auto degrees = digitsValue(digits.substr(0, degreeDigits));
    const auto minutes = digitsValue(digits.substr(degreeDigits, 2));
    const auto seconds =
        digits.size() > degreeDigits + 2 ? digitsValue(digits.substr(degreeDigits + 2)) : 0;
    if (!degrees || !minutes || !seconds) return std::nullopt;
    // The sign covers the whole sum and is held apart from the degrees, so "-0010" keeps its minus
    // though its degrees are 0.
    return sign * (*degrees + *minutes / kMinutesPerDegree + *seconds / kSecondsPerDegree);
}

// ±DDMM±DDDMM or ±DDMMSS±DDDMMSS.
std::optional<GeoPlace> readIso6709(std::string_view text) {
    // Starts at 1 to pass over the latitude's own sign.
    const std::size_t split = text.find_first_of("+-", 1);
    if (split == std::string_view::npos) return std::nullopt;
    const auto latitude = readSexagesimal(text.substr(0, split), 2);
    const auto longitude = readSexagesimal(text.substr(split), 3);
    if (!latitude || !longitude) return std::nullopt;
    return GeoPlace{*latitude, *longitude};
}

std::string cityOf(std::string_view zone) {
    std::string city(zone.substr(zone.rfind('/') + 1));
    for (char& c : city)
        if (c == '_') c = ' ';
    return city;
}

}  // namespace

std::vector<NamedPlace> readZoneTable(std::string_view text) {
    std::vector<NamedPlace> places;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view row = text.substr(at, end - at);
        at = end + 1;
        if (row.empty() || row.front() == '#') continue;
        const std::vector<std::string_view> columns = columnsOf(row);
        if (columns.size() <= kZoneColumn || columns[kZoneColumn].empty()) continue;
        const std::optional<GeoPlace> place = readIso6709(columns[kCoordinatesColumn]);
        if (!place) continue;
        const std::string_view zone = columns[kZoneColumn];
        // Copied into strings, since the views would dangle once systemZoneTable's temporary text
        // is gone.
        places.push_back({cityOf(zone), std::string(zone), *place});
    }
    return places;
}

std::vector<NamedPlace> systemZoneTable() {
    std::ifstream file(std::filesystem::path(zoneDatabaseFolder()) / kZoneTableFile);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return readZoneTable(text.str());
}

std::string foldPlaceName(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c == '_') c = ' ';
        c = asciiLower(c);
    }
    return folded;
}

// The first match in list order wins. The pointer goes into `places` and holds only while that
// vector lives unchanged.
const NamedPlace* findNamedPlace(const std::vector<NamedPlace>& places, std::string_view name) {
    const std::string wanted = foldPlaceName(name);
    for (const NamedPlace& named : places) {
        if (foldPlaceName(named.city) == wanted || foldPlaceName(named.zone) == wanted)
            return &named;
    }
    return nullptr;
}

}  // namespace caelomap
