// Reading the deep-sky file, CAELOMAP.DSO, from the catalogue's folder after
// the other four.
#pragma once

namespace caelomap {

struct Program;

inline constexpr const char* kDeepSkyFileName = "CAELOMAP.DSO";

// Whether the chart starts with its deep-sky objects: with an observer or a
// moment of the sky (--observer, --time), whose charts are new; the
// catalogue's chart alone stays as it always was.
bool deepSkyShownByDefault(const Program& p);

// Fills the program's deep-sky table. A missing file is not an error: the
// table stays empty, with a note to the program's notes when the chart
// would have shown the objects (deepSkyShownByDefault). A malformed record
// is reported on the screen like a malformed star record, with its line, and
// left out. A file that is not a regular file, or too large, ends the run
// like any other catalogue file.
void loadDeepSky(Program& p);

}  // namespace caelomap
