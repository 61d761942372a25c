// The sky overhead: the zenith field of the observer's place at the present
// moment of its clock, at start-up and on the N key.
#pragma once

namespace caelomap {

struct Program;

// Start-up with an observer: the field centre on the zenith (in the
// catalogue's J2000 frame), 180 degrees wide, and the title's caption naming
// the place and the moment. Draws nothing.
void takeOverheadField(Program& p);

// N: the zenith field of the present moment becomes the field and the home
// field, replotted with its horizon. Without an observer a message in the
// message colour and a beep, and nothing else.
void showSkyOverhead(Program& p);

}  // namespace caelomap
