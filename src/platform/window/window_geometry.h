// Where the window puts the picture: its opening size, the 4:3 box the
// picture fills inside the window, and the way between window positions and
// emulated pixels. Pure arithmetic, shared by the window and its tests.
#pragma once

namespace caelomap {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelBox&) const = default;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// The window opens at the largest whole multiple of 640 x 480 that fits the
// desktop's usable area; on a desktop smaller than that, as large as fits at
// 4:3.
PixelSize openingWindowSize(PixelSize usableArea);

// The 4:3 box of the picture in an area: as large as fits, centred, the rest
// black bars.
PixelBox letterbox(PixelSize area);

// The emulated pixel shown at a position of the box's area; positions on the
// bars go to the nearest edge pixel.
PixelPoint emulatedPixelAt(const PixelBox& box, PixelPoint position);

// The position in the box's area that shows the middle of emulated pixel p.
PixelPoint positionOfEmulatedPixel(const PixelBox& box, PixelPoint pixel);

}  // namespace caelomap
