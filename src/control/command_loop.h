// The program's only idle state: polls pending status-line work, the left
// mouse button and the keyboard, and dispatches each key.
#pragma once

namespace caelomap {

struct Program;

// Runs until Q (or until the input ends, which throws SessionEnded).
void commandLoop(Program& p);
// Z: every star white, every colour slot empty; repaints in place.
void clearStarColours(Program& p);
// W: asks for a new field width and replots.
void askFieldWidth(Program& p);

}  // namespace caelomap
