// Reading the four catalogue files into the star table, with progress
// messages on the screen and the mouse detection between the first two.
#pragma once

#include <string>

namespace caelomap {

struct Program;

void loadCatalogue(Program& p);

// "FILE:  DATA FORMAT ERROR IN LINE n" in the message colour, then a wait
// for any key: the record at `recordNumber` (1 for the first) is malformed.
void reportFormatError(Program& p, const std::string& fileName, int recordNumber);

}  // namespace caelomap
