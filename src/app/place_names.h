// The observer's place as the command line and CAELOMAP_OBSERVER give it:
// coordinates, or a city of the time-zone database's zone table, which then
// brings its zone along. A name that is not in the table is answered with
// the nearest names that are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sky/named_places.h"
#include "sky/place_and_time.h"

namespace caelomap {

struct ObserverPlace {
    GeoPlace place;
    std::string zone;  // the named city's zone; empty for coordinates
    std::string name;  // the city as the zone table writes it ("New York"); empty for coordinates
};

// LAT,LON (readPlace), or, for a text without digits, a city or zone name of
// `table` (findNamedPlace). An unknown name's reason ends in up to three
// suggestions: "did you mean Bern, Berlin?".
Parsed<ObserverPlace> readObserverPlace(std::string_view text,
                                        const std::vector<NamedPlace>& table);
// The same with the system's zone table, read only for a name.
Parsed<ObserverPlace> readObserverPlace(std::string_view text);

// Up to `count` of `candidates` nearest `typed` in typing slips (lower
// case, "_" read as a blank), nearest first, equally near ones in the
// candidates' order.
std::vector<std::string> nearestNames(const std::vector<std::string>& candidates,
                                      std::string_view typed, std::size_t count);

// ", did you mean A, B, C?" for the names, or nothing when there are none.
std::string suggestionText(const std::vector<std::string>& names);

}  // namespace caelomap
