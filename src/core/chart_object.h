// The record of one thing on the chart, whatever its kind: a star of the
// catalogue, a body of the Solar System, a deep-sky object or a
// constellation. Every layer describes what it shows in these records, so
// that identification, search and the printed page treat all kinds alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace caelomap {

// The layers of the chart, in the order they are drawn: each one over the
// ones before it. Labels come last so that nothing covers a name.
enum class LayerId : std::uint8_t {
    Stars,    // the catalogue's stars, with their own tables and pixels
    Figures,  // constellation stick figures
    DeepSky,  // galaxies, clusters, nebulae
    Bodies,   // the Sun, the Moon and the planets
    Horizon,  // the observer's horizon and the compass points
    Names,    // labels of stars, constellations and objects
};
inline constexpr int kLayerCount = 6;

enum class ObjectKind : std::uint8_t {
    Star,
    Sun,
    Moon,
    Planet,
    Galaxy,
    OpenCluster,
    GlobularCluster,
    PlanetaryNebula,
    BrightNebula,
    DarkNebula,
    SupernovaRemnant,
    ClusterWithNebula,
    OtherDeepSky,
    Constellation,
};

// Which object of which layer: `index` is the object's place in its own
// layer's table (for a star, its index in the star table).
struct ObjectRef {
    LayerId layer = LayerId::Stars;
    int index = 0;
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

struct ChartObject {
    ObjectRef ref;
    ObjectKind kind = ObjectKind::Star;
    std::string name;  // as the message row and a label show it
    // J2000 astrometric direction at the chart's moment. The right ascension
    // is in the star table's unit, hours x kRadiansPerHourDouble
    // (core/sky_units.h), so that every layer's objects meet the stars
    // where the plot puts them; the declination is in true radians.
    double raRad = 0;
    double decRad = 0;
    bool hasMagnitude = false;
    float magnitude = 0;    // visual
    float majorArcmin = 0;  // apparent size; 0 for a point
    float minorArcmin = 0;
    float positionAngleDeg = 0;  // of the major axis, from north through east
    float illuminated = 1;       // lit fraction of the disc (the Moon, planets)
    float brightLimbDeg = 0;     // position angle of the lit limb's midpoint
};

// How a searchable text may be matched: a name forgives typing slips, a
// designation (catalogue numbers, Bayer and Flamsteed forms, identifiers) is
// matched only as typed.
enum class NameForm : std::uint8_t { Name, Designation };

// One entry of the table of searchable names that every layer adds to.
struct SearchName {
    std::string text;  // as written in the catalogue, shown when it matched
    ObjectRef ref;
    NameForm form = NameForm::Name;
    float magnitude = 0;  // of the object, to rank equal matches
};

using SearchNames = std::vector<SearchName>;

}  // namespace caelomap
