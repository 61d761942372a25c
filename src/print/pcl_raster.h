// The PCL raster job the screen dump sends: the start sequence, one transfer
// command and 80 image bytes per pixel row, the end sequence. Bit order and
// row order of the display plane are those of PCL raster data, so the image
// bytes go through unchanged.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/machine/screen_services.h"

namespace caelomap {

// Left margin at column 10, 150 dots per inch, raster graphics from the cursor.
inline constexpr std::string_view kPclStartSequence = "\x1b&a10L\x1b*t150R\x1b*r1A";
// Transfer one raster row of 80 bytes.
inline constexpr std::string_view kPclRowPrefix = "\x1b*b80W";
// End raster graphics.
inline constexpr std::string_view kPclEndSequence = "\x1b*rB";
// The byte that ejects the page after the job.
inline constexpr std::uint8_t kFormFeed = 12;

inline constexpr int kRasterRows = kScreenHeight;
inline constexpr int kRasterRowBytes = kPlaneBytesPerRow;
inline constexpr std::size_t kPrinterFileBytes =
    kPclStartSequence.size() + kRasterRows * (kPclRowPrefix.size() + kRasterRowBytes) +
    kPclEndSequence.size();  // 30 122
static_assert(kPrinterFileBytes == 30122);

// The whole job for a plane of rows of 80 bytes (kPlaneBytes of them for the
// screen), built row by row: kPrinterFileBytes bytes for the screen.
std::vector<std::uint8_t> buildRasterJob(std::span<const std::uint8_t> plane);

}  // namespace caelomap
