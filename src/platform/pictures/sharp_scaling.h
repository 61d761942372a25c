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

// Rows `first` to `end` - 1 of a picture; empty when `end` <= `first`.
struct RowSpan {
    int first = 0;
    int end = 0;
    bool empty() const { return end <= first; }
    bool operator==(const RowSpan&) const = default;
};

// The rows in which two pictures of the same size differ (from the first such
// row to the last); empty when they are the same.
RowSpan differingRows(const RgbPicture& a, const RgbPicture& b);

// The output rows, of an axis scaled from `sourceLength` to `outputLength`,
// that show any of the source rows `source`: those that change when only
// they do.
RowSpan scaledRowsShowing(int sourceLength, int outputLength, RowSpan source);

// `source` scaled sharply to width x height.
RgbPicture sharpScale(const RgbPicture& source, int width, int height);

// The same into `output`, whose rows are `outputPitch` pixels apart; for
// drawing straight into a window's pixels. Only the output rows `rows` are
// written, when given.
void sharpScaleInto(const RgbPicture& source, std::uint32_t* output, int width, int height,
                    int outputPitch);
void sharpScaleInto(const RgbPicture& source, std::uint32_t* output, int width, int height,
                    int outputPitch, RowSpan rows);

}  // namespace caelomap
