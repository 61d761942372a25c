// The colours a display page shows: its attributes through the current
// palette, as a picture for the window, the screenshot key and the tests.
#pragma once

#include "platform/pictures/sharp_scaling.h"

namespace caelomap {

class ScreenServices;

// `page` of the display at 640 x 350, without the text cursor.
RgbPicture pagePicture(const ScreenServices& screen, int page);

// The text cursor's mark drawn into `picture` (a picture of the display at
// 640 x 350) over the scan lines the display sets, in the text colour.
void drawCursorMark(const ScreenServices& screen, RgbPicture& picture);

}  // namespace caelomap
