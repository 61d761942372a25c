/*
 * Turns the shown page into a scaled PNG and stores it under a name built from the local time. The
 * picture is scaled and encoded once, then the same bytes are offered to one numbered name after
 * another until a write succeeds or fails for a reason other than a taken name. Both success and
 * failure come back as a line of text.
 */
#include "platform/pictures/screenshot_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/machine/screen_services.h"
#include "platform/pictures/png_writer.h"
#include "platform/pictures/sharp_scaling.h"
#include "platform/pictures/visual_picture.h"
#include "platform/system/whole_file.h"

namespace caelomap {

namespace {

// More screenshots within one second than anyone takes by hand.
constexpr int kMostAttemptsPerName = 1000;
// std::tm counts years from 1900 and months from 0, so 2024 is held as 124 and March as 2.
constexpr int kFirstYear = 1900;

}  // namespace

std::string screenshotFileName(const std::tm& localTime, int attempt) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", localTime.tm_year + kFirstYear,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec);
    std::string name = std::string("caelomap-") + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".png";
}

std::string saveScreenshot(const ScreenServices& screen, const std::filesystem::path& folder,
                           std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return "Cannot save: no local time for the name";
    const RgbPicture picture =
        sharpScale(pagePicture(screen, screen.shownPage()), kScreenshotWidth, kScreenshotHeight);
    std::string error;
    const auto png = encodeRgbPng(picture, error);
    std::string name = screenshotFileName(local, 1);
    if (!png) return "Cannot save " + name + ": " + error;
    for (int attempt = 1; attempt <= kMostAttemptsPerName; ++attempt) {
        name = screenshotFileName(local, attempt);
        // The test below reads errno as this call left it, so nothing that could change errno may
        // come between them.
        if (writeNewFile(folder / name, *png, error)) return "Saved " + name;
        // Only a name someone else has taken moves on to the next one.
        if (errno != EEXIST) break;
    }
    // `name` is the last one tried, and `error` the reason that write gave.
    return "Cannot save " + name + ": " + error;
}

}  // namespace caelomap
