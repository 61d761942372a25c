// The sky overhead: the zenith field of the observer's place at the present
// moment of its clock, at start-up and on the N key.
#pragma once

namespace caelomap {

struct Program;

// Start-up with an observer: the field centre on the zenith (in the
// catalogue's J2000 frame), wide enough for the whole horizon
// (overheadWidthDeg), and the title's and the window's caption naming the
// place and the moment in local time. Draws nothing.
void takeOverheadField(Program& p);

// N: the zenith field of the present moment becomes the field and the home
// field, replotted with its horizon. Without an observer a message in the
// message colour and a beep, and nothing else.
void showSkyOverhead(Program& p);

// H: with an observer the horizon layer on or off, and the chart repainted;
// without one the mask of plotHorizon.
void switchHorizon(Program& p);

}  // namespace caelomap
