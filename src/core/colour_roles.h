// The colour attributes by their role on the screen, one definition each.
#pragma once

#include <cstdint>

namespace caelomap {

// Status row and loading messages: failures in light red, plain text (and
// what follows a message) in light grey.
constexpr int kMessageColour = 12;
constexpr int kPlainColour = 7;

// Every prompt on the status row, and the list screen's own prompt.
constexpr int kPromptColour = kPlainColour;

// What the user types after a prompt, echoed as it is typed: yellow.
constexpr int kEchoColour = 14;

// Every figure line and DRAW-mode segment; its palette entry changes once a
// figure has been drawn.
constexpr int kLineAttribute = 8;

// Attribute 6 shows dark yellow instead of brown.
constexpr int kYellowAttribute = 6;
constexpr int kDarkYellow = 6;

// White: the colour of every star that no command has marked.
constexpr std::int16_t kPlainStarColour = 15;

// Green: a star found by identification or by its identifier.
constexpr std::int16_t kMarkedStarColour = 10;

}  // namespace caelomap
