// Text written at the cursor in one colour attribute, the way every status
// row message, prompt and readout is put together from coloured pieces.
#pragma once

#include <string_view>

#include "core/colour_roles.h"
#include "core/program.h"

namespace caelomap {

// Sets the text colour and writes `text` at the cursor, without a line end;
// the colour stays set for what follows.
inline void writeInColour(Program& p, int colour, std::string_view text) {
    p.screen.setTextColour(colour);
    p.screen.writeText(text, false);
}

}  // namespace caelomap
