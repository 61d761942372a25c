/*
 * Turns the text of an observer's place into coordinates, with a zone and a city name when a city
 * was given. A digit anywhere in the text decides between the two readings. A name that the table
 * lacks becomes a failure whose reason lists the closest cities, ranked by edit distance over
 * folded spellings.
 */
#include "app/place_names.h"

#include <algorithm>
#include <numeric>

#include "lookup/name_search.h"
#include "platform/text/ascii_text.h"

namespace caelomap {
namespace {

constexpr std::size_t kSuggestions = 3;
// Far enough to rank any two place names.
constexpr int kDistanceLimit = 64;

bool hasDigit(std::string_view text) { return std::any_of(text.begin(), text.end(), isAsciiDigit); }

// Both sides of a comparison must pass through here, or differences of case and spelling would
// count as typing slips.
std::string folded(std::string_view text) { return foldForMatching(foldPlaceName(text)); }

}  // namespace

std::vector<std::string> nearestNames(const std::vector<std::string>& candidates,
                                      std::string_view typed, std::size_t count) {
    const std::string wanted = folded(typed);
    std::vector<int> distances;
    distances.reserve(candidates.size());
    for (const std::string& candidate : candidates)
        distances.push_back(editDistance(wanted, folded(candidate), kDistanceLimit));
    // Positions are sorted instead of the names, because distances is indexed by a candidate's
    // original position and must stay in step with it.
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort is what keeps equally distant names in the candidates' order: distances 2,
    // 1, 2 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return distances[a] < distances[b]; });
    std::vector<std::string> nearest;
    for (std::size_t i = 0; i < order.size() && nearest.size() < count; ++i)
        nearest.push_back(candidates[order[i]]);
    return nearest;
}

std::string suggestionText(const std::vector<std::string>& names) {
    if (names.empty()) return "";
    std::string text = "; did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
    return text + "?";
}

Parsed<ObserverPlace> readObserverPlace(std::string_view text,
                                        const std::vector<NamedPlace>& table) {
    const std::string_view name = trimmedSpaces(text);
    // An empty text goes to readPlace as well, so that its reason for refusing is the one
    // reported. It follows that a table name containing a digit could not be reached here.
    if (name.empty() || hasDigit(name)) {
        const Parsed<GeoPlace> coordinates = readPlace(text);
        if (!coordinates) return ParseFailure{coordinates.reason()};
        return ObserverPlace{*coordinates, "", ""};
    }
    if (const NamedPlace* named = findNamedPlace(table, name))
        return ObserverPlace{named->place, named->zone, named->city};
    std::vector<std::string> cities;
    cities.reserve(table.size());
    for (const NamedPlace& named : table) cities.push_back(named.city);
    return ParseFailure{"neither LAT,LON nor a city of the time-zone table" +
                        suggestionText(nearestNames(cities, name, kSuggestions))};
}

Parsed<ObserverPlace> readObserverPlace(std::string_view text) {
    const std::string_view name = trimmedSpaces(text);
    // Makes the same test as the other overload, so the empty table passed on is not consulted.
    // The two conditions must stay alike, or a name would be looked up in an empty table.
    if (name.empty() || hasDigit(name)) return readObserverPlace(text, {});
    return readObserverPlace(text, systemZoneTable());
}

}  // namespace caelomap
