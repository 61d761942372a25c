// The deep-sky objects of the catalogue's fifth file: galaxies, clusters and
// nebulae with their designations, common names, sizes and magnitudes, as
// the loader reads them and the deep-sky layer draws them.
#pragma once

#include <string>
#include <vector>

#include "core/chart_object.h"

namespace caelomap {

struct DeepSkyObject {
    ObjectKind kind = ObjectKind::OtherDeepSky;
    // J2000; the right ascension in the catalogue's own radians
    // (kRadiansPerHourDouble an hour), as the stars have it.
    double raRad = 0;
    double decRad = 0;
    float majorArcmin = 0;  // 0 when the catalogue gives no size
    float minorArcmin = 0;
    float positionAngleDeg = 0;  // of the major axis, from north through east
    bool hasMagnitude = false;
    float magnitude = 0;                    // visual, else blue
    std::vector<std::string> designations;  // "M 42", "NGC 1976", ...: the first is shown
    std::vector<std::string> names;         // common names: the first is shown
};

struct DeepSkyTable {
    std::vector<DeepSkyObject> objects;
    // D turns the layer from its default (on with an observer, off without)
    // to the other state and back.
    bool toggledByKey = false;
};

}  // namespace caelomap
