// The stars' part of the search behind "/": the entries the star layer adds
// to the table of searchable names (its proper names, and each star's
// designation as its identifier spells it: Bayer with the Greek letter and
// any superscript, Flamsteed, HR), and the search over those entries alone.
#pragma once

#include <string>
#include <string_view>

#include "core/chart_object.h"
#include "core/star_table.h"
#include "lookup/name_search.h"

namespace caelomap {

// The stars' entries, refs into the star layer: a star by its index in the
// table (1 on), and a constellation, whose stars the layer centres on, by
// constellationRef. The designations file adds to the names file and the
// identifiers when the catalogue has one.
void addStarSearchNames(const StarTable& stars, SearchNames& names);

// The star layer's ref of line k of the constellation file: index -k.
ObjectRef constellationRef(int k);

// Star k's first name of the designations file, or "".
std::string searchNameOf(const StarTable& stars, int k);

// The designation a six-character identifier stands for, as it is shown
// ("alpha Ori", "pi2 Ori", "51 And", "HR 127"); the identifier itself when
// it is none of these.
std::string designationOfIdentifier(std::string_view id);

// A match of the stars' entries alone, with the star's index (0: none).
struct StarMatch : NameMatch {
    int star = kNoStar;     // a star found
    int constellation = 0;  // or the line of a constellation found
};

StarMatch matchStar(const StarTable& stars, std::string_view typed);

}  // namespace caelomap
