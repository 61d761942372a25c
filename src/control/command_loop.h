// The program's only idle state: polls pending status-line work, the left
// mouse button and the keyboard, and dispatches each key.
#pragma once

namespace caelomap {

struct Program;

// Runs until Q (or until the input ends, which throws SessionEnded).
void commandLoop(Program& p);

}  // namespace caelomap
