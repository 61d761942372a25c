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
// desktop's usable area less the window manager's frame (the title bar and
// the borders, `frame` being their total width and height); on a desktop
// smaller than that, as large as fits at 4:3.
PixelSize openingWindowSize(PixelSize usableArea, PixelSize frame = {});

// The frame's left and top parts, and the frame's total size.
struct WindowFrame {
    int left = 0;
    int top = 0;
    PixelSize total;
};

// Where the window's inside goes so that the window with its frame stands
// centred in the usable area (at `usableOrigin`), its frame on the screen.
PixelPoint centredWindowPosition(PixelPoint usableOrigin, PixelSize usableArea, PixelSize window,
                                 const WindowFrame& frame);

// The 4:3 box of the picture in an area: as large as fits, centred, the rest
// black bars.
PixelBox letterbox(PixelSize area);

// The emulated pixel shown at a position of the box's area; positions on the
// bars go to the nearest edge pixel.
PixelPoint emulatedPixelAt(const PixelBox& box, PixelPoint position);

// The position in the box's area that shows the middle of emulated pixel p.
PixelPoint positionOfEmulatedPixel(const PixelBox& box, PixelPoint pixel);

}  // namespace caelomap
