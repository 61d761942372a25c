// Writes a display page as a 640 x 350 RGB PNG through the current palette.
#pragma once

#include <filesystem>
#include <string>

namespace caelomap {

class ScreenServices;

// Writes `page` of the display to `file`; on failure returns false with the
// reason in `error` (and leaves no half-written file behind).
bool writeScreenshotPng(const ScreenServices& screen, int page, const std::filesystem::path& file,
                        std::string& error);

// The shown page.
bool writeScreenshotPng(const ScreenServices& screen, const std::filesystem::path& file,
                        std::string& error);

}  // namespace caelomap
