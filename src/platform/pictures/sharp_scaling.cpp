#include "platform/pictures/sharp_scaling.h"

#include <algorithm>

namespace caelomap {

namespace {

constexpr std::uint32_t kChannelMask = 0xFF;
constexpr int kChannelShifts[] = {16, 8, 0};

std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weightB) {
    if (weightB == 0 || a == b) return a;
    std::uint32_t mixed = 0;
    for (const int shift : kChannelShifts) {
        const auto ca = static_cast<int>((a >> shift) & kChannelMask);
        const auto cb = static_cast<int>((b >> shift) & kChannelMask);
        const int c = (ca * (kBlendUnit - weightB) + cb * weightB + kBlendUnit / 2) / kBlendUnit;
        mixed |= static_cast<std::uint32_t>(c) << shift;
    }
    return mixed;
}

// One source row scaled across into `line`.
void scaleRow(const std::uint32_t* row, const std::vector<ScaleTap>& taps, std::uint32_t* line) {
    for (std::size_t x = 0; x < taps.size(); ++x) {
        const ScaleTap& t = taps[x];
        line[x] = blend(row[t.first], row[t.second], t.secondWeight);
    }
}

}  // namespace

int wholeScaleStep(int sourceLength, int outputLength) {
    return std::max(1, outputLength / sourceLength);
}

// Output pixel x covers the stretch [x, x + 1) of the output axis, which is
// [x * I / O, (x + 1) * I / O) of the whole-number-scaled axis of I = k * S
// pixels, whose pixel i shows emulated pixel i / k. Positions are counted in
// 1/O of a scaled pixel, so all of it is exact integer arithmetic.
std::vector<ScaleTap> sharpScaleTaps(int sourceLength, int outputLength) {
    const long long step = wholeScaleStep(sourceLength, outputLength);
    const long long scaled = step * sourceLength;
    const long long out = outputLength;
    std::vector<ScaleTap> taps(static_cast<std::size_t>(std::max(outputLength, 0)));
    for (long long x = 0; x < out; ++x) {
        const long long left = x * scaled;
        const long long right = left + scaled;
        const long long first = left / out / step;
        const long long last = std::min<long long>((right - 1) / out / step, sourceLength - 1);
        ScaleTap& tap = taps[static_cast<std::size_t>(x)];
        tap.first = static_cast<int>(first);
        tap.second = static_cast<int>(first == last ? first : first + 1);
        if (first == last) continue;
        // The share of the pixel past the end of `first`, to the nearest 256th.
        const long long boundary = (first + 1) * step * out;
        const long long weight = ((right - boundary) * kBlendUnit + scaled / 2) / scaled;
        if (weight >= kBlendUnit) {
            tap.first = tap.second;
        } else if (weight > 0) {
            tap.secondWeight = static_cast<int>(weight);
        } else {
            tap.second = tap.first;
        }
    }
    return taps;
}

RowSpan differingRows(const RgbPicture& a, const RgbPicture& b) {
    if (a.width != b.width || a.height != b.height) return RowSpan{0, std::max(a.height, b.height)};
    const auto rowDiffers = [&](int y) {
        const auto start = static_cast<std::ptrdiff_t>(y) * a.width;
        return !std::equal(a.pixels.begin() + start, a.pixels.begin() + start + a.width,
                           b.pixels.begin() + start);
    };
    int first = 0;
    while (first < a.height && !rowDiffers(first)) ++first;
    if (first == a.height) return RowSpan{};
    int end = a.height;
    while (!rowDiffers(end - 1)) --end;
    return RowSpan{first, end};
}

// The taps only grow down the axis, and a row shows its `first` and, when
// blended, its `second` (the next source row).
RowSpan scaledRowsShowing(int sourceLength, int outputLength, RowSpan source) {
    if (source.empty()) return RowSpan{};
    const std::vector<ScaleTap> taps = sharpScaleTaps(sourceLength, outputLength);
    int first = 0;
    while (first < outputLength && taps[static_cast<std::size_t>(first)].second < source.first)
        ++first;
    int end = first;
    while (end < outputLength && taps[static_cast<std::size_t>(end)].first < source.end) ++end;
    // A smaller picture may show none of them.
    return end > first ? RowSpan{first, end} : RowSpan{};
}

void sharpScaleInto(const RgbPicture& source, std::uint32_t* output, int width, int height,
                    int outputPitch) {
    sharpScaleInto(source, output, width, height, outputPitch, RowSpan{0, height});
}

void sharpScaleInto(const RgbPicture& source, std::uint32_t* output, int width, int height,
                    int outputPitch, RowSpan rows) {
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return;
    const std::vector<ScaleTap> across = sharpScaleTaps(source.width, width);
    const std::vector<ScaleTap> down = sharpScaleTaps(source.height, height);
    rows.first = std::max(rows.first, 0);
    rows.end = std::min(rows.end, height);
    // The scaled-across source rows last used; neighbouring output rows
    // mostly share them.
    std::vector<std::uint32_t> upper(static_cast<std::size_t>(width));
    std::vector<std::uint32_t> lower(static_cast<std::size_t>(width));
    int upperRow = -1;
    int lowerRow = -1;
    const auto sourceRow = [&source](int y) {
        return source.pixels.data() + static_cast<std::size_t>(y) * source.width;
    };
    for (int y = rows.first; y < rows.end; ++y) {
        const ScaleTap& t = down[static_cast<std::size_t>(y)];
        if (upperRow != t.first) {
            if (lowerRow == t.first) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                scaleRow(sourceRow(t.first), across, upper.data());
                upperRow = t.first;
            }
        }
        std::uint32_t* out = output + static_cast<std::ptrdiff_t>(y) * outputPitch;
        if (t.secondWeight == 0) {
            std::copy(upper.begin(), upper.end(), out);
            continue;
        }
        if (lowerRow != t.second) {
            scaleRow(sourceRow(t.second), across, lower.data());
            lowerRow = t.second;
        }
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(x);
            out[x] = blend(upper[i], lower[i], t.secondWeight);
        }
    }
}

RgbPicture sharpScale(const RgbPicture& source, int width, int height) {
    RgbPicture scaled{width, height,
                      std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    sharpScaleInto(source, scaled.pixels.data(), width, height, width);
    return scaled;
}

}  // namespace caelomap
