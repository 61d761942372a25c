// Sharp scaling of the emulated picture to any size: each axis is first
// scaled by the largest whole number that fits, nearest neighbour, and the
// small remainder is then made up by blending each screen pixel from the
// emulated pixels it covers. Every emulated pixel keeps the same size on
// screen, to within one blended screen pixel at each of its edges, and the
// pixels inside stay exactly their colour.
#pragma once

#include <cstdint>
#include <vector>

namespace caelomap {

// A picture of 0xRRGGBB pixels, row by row.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Where one output pixel of an axis takes its colour from: the emulated
// pixel `first`, blended with `second` by `secondWeight` 256ths.
struct ScaleTap {
    int first = 0;
    int second = 0;
    int secondWeight = 0;  // 0 (all `first`) to 255
    bool operator==(const ScaleTap&) const = default;
};

constexpr int kBlendUnit = 256;

// The whole-number step of an axis: the largest multiple of `sourceLength`
// that fits in `outputLength`, at least 1.
int wholeScaleStep(int sourceLength, int outputLength);

// The taps of every output pixel of an axis of `outputLength` pixels showing
// `sourceLength` emulated pixels.
std::vector<ScaleTap> sharpScaleTaps(int sourceLength, int outputLength);

// `source` scaled sharply to width x height.
RgbPicture sharpScale(const RgbPicture& source, int width, int height);

// The same into `output`, whose rows are `outputPitch` pixels apart; for
// drawing straight into a window's pixels.
void sharpScaleInto(const RgbPicture& source, std::uint32_t* output, int width, int height,
                    int outputPitch);

}  // namespace caelomap
