/*
 * Builds the print job in one pass: the vector gets its full size first, then a write position
 * moves through it from copy to copy.
 */
#include "print/pcl_raster.h"

#include <cstring>

namespace caelomap {

namespace {

// Copies `count` bytes to `out`; returns the position after them.
std::uint8_t* copyInto(std::uint8_t* out, const void* bytes, std::size_t count) {
    std::memcpy(out, bytes, count);
    return out + count;
}

}  // namespace

std::vector<std::uint8_t> buildRasterJob(std::span<const std::uint8_t> plane) {
    // The division drops an incomplete last row: 170 bytes give 2 rows.
    const std::size_t rows = plane.size() / kRasterRowBytes;
    // copyInto relies on this exact size: 18 + 86 per row + 4, so an empty plane gives 22 bytes.
    std::vector<std::uint8_t> job(kPclStartSequence.size() +
                                  rows * (kPclRowPrefix.size() + kRasterRowBytes) +
                                  kPclEndSequence.size());
    std::uint8_t* out = copyInto(job.data(), kPclStartSequence.data(), kPclStartSequence.size());
    for (std::size_t r = 0; r < rows; ++r) {
        out = copyInto(out, kPclRowPrefix.data(), kPclRowPrefix.size());
        out = copyInto(out, plane.data() + r * kRasterRowBytes, kRasterRowBytes);
    }
    copyInto(out, kPclEndSequence.data(), kPclEndSequence.size());
    return job;
}

}  // namespace caelomap
