// Text laid over the chart: the display font's glyphs painted pixel by pixel
// onto the background only, so that a letter never covers a star, a line or
// the horizon; the cells between its strokes stay as they were.
#pragma once

#include <string_view>

namespace caelomap {

class ScreenServices;

// The width and height in pixels of one character.
inline constexpr int kOverlayCharWidth = 8;
inline constexpr int kOverlayCharHeight = 8;

// `text` (code page 437) with its first character's top left corner at
// pixel (x, y), in `colour`.
void drawOverlayText(ScreenServices& screen, int x, int y, std::string_view text, int colour);

}  // namespace caelomap
