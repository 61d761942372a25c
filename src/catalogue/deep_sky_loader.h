// Reading the deep-sky file, CAELOMAP.DSO, from the catalogue's folder after
// the other four.
#pragma once

namespace caelomap {

struct Program;

inline constexpr const char* kDeepSkyFileName = "CAELOMAP.DSO";

// Fills the program's deep-sky table. A missing file is not an error: the
// table stays empty, with a note to the program's notes when there is an
// observer (whose chart would have shown the objects). A malformed record
// is reported on the screen like a malformed star record, with its line, and
// left out. A file that is not a regular file, or too large, ends the run
// like any other catalogue file.
void loadDeepSky(Program& p);

}  // namespace caelomap
