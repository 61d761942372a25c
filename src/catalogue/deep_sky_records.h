// One record of the deep-sky file, read without a screen: fixed columns for
// the kind, position, size, angle and magnitude, then the designations and
// the common names (see data/README.md).
#pragma once

#include <optional>
#include <string_view>

#include "core/deep_sky_table.h"

namespace caelomap {

// The object a record describes, or nothing when the record is malformed:
// shorter than its fixed columns, an unknown kind, a field that is not a
// number of its form, a position out of range, or no designation.
std::optional<DeepSkyObject> parseDeepSkyRecord(std::string_view record);

// The two-letter code of each kind in the file ("GX", "OC", ...), and the
// kind of a code (OtherDeepSky for "OT"); nothing for an unknown code.
std::optional<ObjectKind> deepSkyKindOfCode(std::string_view code);

}  // namespace caelomap
