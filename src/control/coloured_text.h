// Text written at the cursor in one colour attribute, the way every status
// row message, prompt and readout is put together from coloured pieces.
#pragma once

#include <string_view>

#include "control/program.h"

namespace caelomap {

// The status row's two common colours: messages in light red, plain text
// (and what follows a message) in light grey.
constexpr int kMessageColour = 12;
constexpr int kPlainColour = 7;

// Sets the text colour and writes `text` at the cursor, without a line end;
// the colour stays set for what follows.
inline void writeInColour(Program& p, int colour, std::string_view text) {
    p.screen.setTextColour(colour);
    p.screen.writeText(text, false);
}

}  // namespace caelomap
