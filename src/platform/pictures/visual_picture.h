// The colours a display page shows: its attributes through the current
// palette, as a picture for the window, the screenshot key and the tests.
#pragma once

#include <string_view>

#include "platform/pictures/sharp_scaling.h"

namespace caelomap {

class ScreenServices;

// `page` of the display at 640 x 350, without the text cursor.
RgbPicture pagePicture(const ScreenServices& screen, int page);

// The text cursor's mark drawn into `picture` (a picture of the display at
// 640 x 350) over the scan lines the display sets, in the text colour.
void drawCursorMark(const ScreenServices& screen, RgbPicture& picture);

// The window's own note for a moment (what Ctrl-F5 did), drawn into
// `picture` (640 x 350) over the message part of the bottom text row: its
// first `kWindowNoteCells` cells, blanked, with `text` in white from the
// first column, cut to fit. The display itself is not changed.
inline constexpr int kWindowNoteCells = 62;
void drawWindowNote(RgbPicture& picture, std::string_view text);

}  // namespace caelomap
