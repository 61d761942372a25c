// Constellation selection, the six colour slots, and the constellation list.
#pragma once

namespace caelomap {

struct Program;

enum class ConstellationKey { F7AddColour, F9AddColourAndCentre, F10SingleColour };

// The F7, F9 and F10 entries: the prompt and its key loop.
void selectConstellation(Program& p, ConstellationKey key);
// Applies `selectedConst` with the current slot.
void applyConstellation(Program& p);
// Colours the stars of `selectedConst` with the current slot and records it
// in the slots, as applyConstellation does, but moves no field, draws nothing
// and names nothing on the status row. False when it has no stars.
bool colourConstellationInPlace(Program& p);
// Every star back to white and every colour slot empty; the slot counter
// stays where it is.
void resetStarColours(Program& p);
// The search found constellation k of the constellation file: the chart is
// centred on its stars as F9 centres it, at least 90 degrees wide, and its
// name shown, but no star changes colour. False, with nothing changed, when
// the catalogue has no star of it.
bool centreOnConstellation(Program& p, int k);
// One page of the constellation list.
void listConstellations(Program& p);
void showConstellationName(Program& p);

}  // namespace caelomap
