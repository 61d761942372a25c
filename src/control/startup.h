// Start-up and restart, and the choice of the field of view.
#pragma once

namespace caelomap {

struct Program;

// The program's entry: assigns the fixed texts, runs the initialisation
// sequence and draws the first chart. The caller then runs the command loop.
void startProgram(Program& p);
// The initialisation sequence (Alt-F1 runs it again without reloading).
void restartProgram(Program& p);
// The field of view: the defaults on the first pass, the three prompts after F5.
void enterFieldCentre(Program& p);

}  // namespace caelomap
