/*
 * Saves the page now shown as a PNG named after the local time and returns a message for success
 * or failure. The picture is taken and scaled once, then offered to one file name after another
 * until a write succeeds. The writer itself refuses a name already in use, so no earlier
 * screenshot is overwritten.
 */
#include "platform/screenshot_file.h"

#include <cstdio>
#include <system_error>

#include "platform/png_writer.h"
#include "platform/screen_services.h"
#include "platform/sharp_scaling.h"
#include "platform/visual_picture.h"

namespace caelomap {

namespace {

// More screenshots within one second than anyone takes by hand.
constexpr int kMostAttemptsPerName = 1000;
constexpr int kFirstYear = 1900;

}  // namespace

std::string screenshotFileName(const std::tm& localTime, int attempt) {
    char stamp[32];
    // tm counts years from 1900 and months from 0: tm_year 124, tm_mon 2, tm_mday 5 at 14:07:09
    // gives "20240305-140709".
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
    std::string name;
    std::string error;
    for (int attempt = 1; attempt <= kMostAttemptsPerName; ++attempt) {
        name = screenshotFileName(local, attempt);
        const std::filesystem::path file = folder / name;
        if (writeRgbPng(picture, file, PngCreation::NewFileOnly, error)) return "Saved " + name;
        // A failed write leaves nothing behind, so a file there now is
        // someone else's: try the next name.
        std::error_code unreadable;
        // With no file there, the name was not the trouble, so another would not help. An error
        // from the check also counts as no file and ends the loop.
        if (!std::filesystem::exists(file, unreadable)) break;
    }
    return "Cannot save " + name + ": " + error;
}

}  // namespace caelomap
