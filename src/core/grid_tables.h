// The sines and cosines the grid steps through, kept with the field they
// were computed for, so that a grid drawn again on the same field (Enter, F4,
// a repaint) computes none of them again. The grid fills them; nothing else
// reads them.
#pragma once

#include <vector>

namespace caelomap {

// The sines and cosines of one circle family's varying angle, step by step,
// with the two numbers they were computed from.
struct GridAngleTable {
    std::vector<float> sin;
    std::vector<float> cos;
    float start = 0;  // the angle the steps are taken from
    float step = 0;   // 0: not computed yet
};

struct GridTables {
    GridAngleTable hourAngles;    // of the declination circles, from the plot's centre
    GridAngleTable declinations;  // of the hour circles
};

}  // namespace caelomap
