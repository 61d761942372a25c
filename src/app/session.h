// One run of the program over a prepared display: start-up, the command loop,
// and the end of the run by Q, by the end of input or by a fatal error.
#pragma once

#include <iosfwd>

namespace caelomap {

struct Program;

// Runs `p` from start-up to its end. A fatal error's message is shown on the
// screen and written to `errors`. Returns the exit status: 0, or 1 after a
// fatal error.
int runProgram(Program& p, std::ostream& errors);

}  // namespace caelomap
