#include "platform/window/window_geometry.h"

#include <algorithm>

#include "platform/machine/screen_services.h"

namespace caelomap {

namespace {

// The original monitor shows the 640 x 350 picture at 4:3.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
constexpr PixelSize kSizeStep{640, 480};

}  // namespace

PixelSize openingWindowSize(PixelSize usableArea, PixelSize frame) {
    usableArea.width -= std::max(frame.width, 0);
    usableArea.height -= std::max(frame.height, 0);
    const int steps =
        std::min(usableArea.width / kSizeStep.width, usableArea.height / kSizeStep.height);
    if (steps >= 1) return PixelSize{steps * kSizeStep.width, steps * kSizeStep.height};
    const PixelBox box = letterbox(PixelSize{std::max(usableArea.width, kAspectWidth),
                                             std::max(usableArea.height, kAspectHeight)});
    return PixelSize{box.width, box.height};
}

PixelPoint centredWindowPosition(PixelPoint usableOrigin, PixelSize usableArea, PixelSize window,
                                 const WindowFrame& frame) {
    const int outerWidth = window.width + frame.total.width;
    const int outerHeight = window.height + frame.total.height;
    return PixelPoint{
        usableOrigin.x + std::max((usableArea.width - outerWidth) / 2, 0) + frame.left,
        usableOrigin.y + std::max((usableArea.height - outerHeight) / 2, 0) + frame.top};
}

PixelBox letterbox(PixelSize area) {
    int w = area.width;
    int h = area.width * kAspectHeight / kAspectWidth;
    if (h > area.height) {
        h = area.height;
        w = area.height * kAspectWidth / kAspectHeight;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    return PixelBox{(area.width - w) / 2, (area.height - h) / 2, w, h};
}

PixelPoint emulatedPixelAt(const PixelBox& box, PixelPoint position) {
    const long long x = (static_cast<long long>(position.x) - box.x) * kScreenWidth / box.width;
    const long long y = (static_cast<long long>(position.y) - box.y) * kScreenHeight / box.height;
    return PixelPoint{static_cast<int>(std::clamp<long long>(x, 0, kScreenWidth - 1)),
                      static_cast<int>(std::clamp<long long>(y, 0, kScreenHeight - 1))};
}

namespace {

// The middle of the positions along an axis of `length` whose emulated pixel
// (of `count`) is `p`: those from ceil(p * length / count) up to one before
// ceil((p + 1) * length / count). A box smaller than the picture has pixels
// shown nowhere; they take the position where they would begin.
int middleOfPixel(int p, int length, int count) {
    const long long first = (static_cast<long long>(p) * length + count - 1) / count;
    const long long end = (static_cast<long long>(p + 1) * length + count - 1) / count;
    return static_cast<int>(end > first ? (first + end - 1) / 2 : first);
}

}  // namespace

PixelPoint positionOfEmulatedPixel(const PixelBox& box, PixelPoint pixel) {
    const int px = std::clamp(pixel.x, 0, kScreenWidth - 1);
    const int py = std::clamp(pixel.y, 0, kScreenHeight - 1);
    return PixelPoint{box.x + middleOfPixel(px, box.width, kScreenWidth),
                      box.y + middleOfPixel(py, box.height, kScreenHeight)};
}

}  // namespace caelomap
