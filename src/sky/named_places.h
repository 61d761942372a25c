// Places by name: the principal cities of the time-zone database's zone
// table (zone1970.tab), each with its coordinates and its zone, so that
// "Berlin" stands for 52°30'N 13°22'E in Europe/Berlin.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/observer.h"

namespace caelomap {

struct NamedPlace {
    std::string city;  // the zone's last part, blanks for "_": "New York"
    std::string zone;  // "America/New_York"
    GeoPlace place;
};

// The rows of a zone table's text, in its order: tab-separated columns, the
// second the place in ISO 6709 (±DDMM±DDDMM or ±DDMMSS±DDDMMSS), the third
// the zone. Comment lines (#) and rows that cannot be read are left out.
std::vector<NamedPlace> readZoneTable(std::string_view text);

// The system's zone table (zone1970.tab in the database's folder); empty
// when it cannot be read.
std::vector<NamedPlace> systemZoneTable();

// The text as place names are compared: lower case, "_" as a blank.
std::string foldPlaceName(std::string_view text);

// The place whose city or whole zone name is `name`, compared folded
// ("new york", "New_York", "america/new_york"); nullptr when none is.
const NamedPlace* findNamedPlace(const std::vector<NamedPlace>& places, std::string_view name);

}  // namespace caelomap
