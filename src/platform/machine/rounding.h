// Conversions of reals to integers as the whole program makes them: to the
// nearest integer, an exact half to the even neighbour. Values outside the
// target range (and NaN) never reach a raw conversion: callers test bounds
// first, and these helpers clamp as a last line of defence.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace caelomap {

// Nearest integer as a double, halves to even (2.5 -> 2, 3.5 -> 4).
inline double roundHalfEven(double v) {
    return std::rint(v);  // the default floating-point rounding mode is to-nearest-even
}

// Half-even rounding into a 16-bit integer; NaN gives 0, out-of-range values saturate.
inline std::int16_t roundToInt16(double v) {
    if (std::isnan(v)) return 0;
    const double r = roundHalfEven(v);
    if (r <= std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    if (r >= std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(r);
}

// Half-even rounding into an int; NaN gives 0, out-of-range values saturate.
inline int roundToInt(double v) {
    if (std::isnan(v)) return 0;
    const double r = roundHalfEven(v);
    if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

// Rounding down (toward minus infinity) into an int, saturating; NaN gives 0.
inline int floorToInt(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::floor(v);
    if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

}  // namespace caelomap
