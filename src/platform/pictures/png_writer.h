// Writes a display page as a 640 x 350 RGB PNG through the current palette,
// and encodes or writes pictures of other sizes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/pictures/sharp_scaling.h"

namespace caelomap {

class ScreenServices;

// Writes `page` of the display to `file`; on failure returns false with the
// reason in `error`. The file is written whole or not at all: a failed write
// leaves what stood there as it was.
bool writeScreenshotPng(const ScreenServices& screen, int page, const std::filesystem::path& file,
                        std::string& error);

// The shown page.
bool writeScreenshotPng(const ScreenServices& screen, const std::filesystem::path& file,
                        std::string& error);

// A picture of any size as the bytes of an RGB PNG; none, with the reason
// in `error`, when libpng fails.
std::optional<std::vector<std::uint8_t>> encodeRgbPng(const RgbPicture& picture,
                                                      std::string& error);

// Writes a picture of any size, whole or not at all, as the screenshot is.
bool writeRgbPng(const RgbPicture& picture, const std::filesystem::path& file, std::string& error);

}  // namespace caelomap
