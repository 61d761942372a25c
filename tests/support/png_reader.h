// Reads a PNG back for the tests, as 0xRRGGBB pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace caelomap::testing {

struct RgbImage {
    int width = 0;  // 0 when the file could not be read
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

RgbImage readPngImage(const std::filesystem::path& file);

}  // namespace caelomap::testing
