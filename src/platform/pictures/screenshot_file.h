// The screenshot key (Ctrl-F5): what the window shows, sharply scaled to
// 1280 x 960 (the picture's 4:3), saved as a PNG in the current folder under
// a name of its time that never replaces a file.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace caelomap {

class ScreenServices;

constexpr int kScreenshotWidth = 1280;
constexpr int kScreenshotHeight = 960;

// "caelomap-YYYYMMDD-HHMMSS.png" for the first attempt at a name, then
// "caelomap-YYYYMMDD-HHMMSS-2.png", "-3" and on.
std::string screenshotFileName(const std::tm& localTime, int attempt);

// Saves the shown page in `folder` under the first free name for `when`.
// The result is the line the window's title shows for it: "Saved NAME" or
// "Cannot save NAME: reason" ("Cannot save: reason" when `when` has no
// local time to name the file by).
std::string saveScreenshot(const ScreenServices& screen, const std::filesystem::path& folder,
                           std::time_t when);

}  // namespace caelomap
