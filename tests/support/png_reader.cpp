/*
 * Decodes a PNG with libpng's simplified interface, and returns an empty image of width 0 if
 * either reading step fails.
 */
#include "png_reader.h"

#include <png.h>

namespace caelomap::testing {

RgbImage readPngImage(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    // Row stride 0 means rows without padding, so the loop can ignore row ends.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    RgbImage result{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    result.pixels.reserve(rgb.size() / 3);
    // Bytes 0x12, 0x34, 0x56 become 0x123456.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        result.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                                rgb[i + 2]);
    return result;
}

}  // namespace caelomap::testing
