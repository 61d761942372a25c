// Writes a display page as a 640 x 350 RGB PNG through the current palette.
#pragma once

#include <filesystem>
#include <string>

#include "platform/sharp_scaling.h"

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

// Whether a PNG may replace a file of the same name.
enum class PngCreation { ReplaceFile, NewFileOnly };

// Writes a picture of any size; a NewFileOnly write fails (EEXIST) when the
// file exists, and never touches it.
bool writeRgbPng(const RgbPicture& picture, const std::filesystem::path& file, PngCreation creation,
                 std::string& error);

}  // namespace caelomap
