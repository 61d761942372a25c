#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fake_backend.h"
#include "headless_harness.h"
#include "platform/machine/screen_services.h"
#include "platform/pictures/screenshot_file.h"
#include "platform/pictures/sharp_scaling.h"
#include "platform/pictures/visual_picture.h"
#include "png_reader.h"
#include "process_runner.h"

namespace caelomap {
namespace {

RgbPicture readPng(const std::filesystem::path& file) {
    testing::RgbImage image = testing::readPngImage(file);
    return RgbPicture{image.width, image.height, std::move(image.pixels)};
}

std::tm moment(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(ScreenshotFile, NamedByTheLocalTimeWithASuffixForLaterAttempts) {
    struct Case {
        std::tm when;
        int attempt;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {moment(2026, 12, 24, 4, 5, 6),   1, "caelomap-20261224-040506.png"},
        {moment(2026, 12, 24, 4, 5, 6),   2, "caelomap-20261224-040506-2.png"},
        {moment(1999, 1, 2, 23, 59, 59),  1, "caelomap-19990102-235959.png"},
        {moment(2031, 10, 30, 0, 0, 0),  12, "caelomap-20311030-000000-12.png"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(screenshotFileName(c.when, c.attempt), c.name);
}

class ScreenshotKey : public ::testing::Test {
protected:
    testing::FakeBackend backend;
    ScreenServices screen{backend};
    testing::TempFolder folder;
    // A moment of the local time zone, whatever the machine's.
    std::tm local = moment(2026, 12, 24, 4, 5, 6);
    std::time_t when = std::mktime(&local);
};

TEST_F(ScreenshotKey, SavesTheShownPageSharplyAt1280By960AndNeverOverwrites) {
    screen.plotPixel(0, 0, 14);
    screen.plotPixel(639, 349, 12);
    screen.setGraphicsPages(1, 1);
    screen.plotPixel(5, 5, 9);
    folder.write("caelomap-20261224-040506-2.png", "someone else's");

    EXPECT_EQ(saveScreenshot(screen, folder.path(), when), "Saved caelomap-20261224-040506.png");
    EXPECT_EQ(saveScreenshot(screen, folder.path(), when), "Saved caelomap-20261224-040506-3.png");
    EXPECT_EQ(testing::readWholeFile(folder.path() / "caelomap-20261224-040506-2.png"),
              "someone else's");

    const RgbPicture saved = readPng(folder.path() / "caelomap-20261224-040506.png");
    ASSERT_EQ(saved.width, kScreenshotWidth);
    ASSERT_EQ(saved.height, kScreenshotHeight);
    EXPECT_EQ(saved.pixels, sharpScale(pagePicture(screen, 1), 1280, 960).pixels);
    // The pixel drawn on the shown page, at the middle of where it shows.
    const std::uint32_t drawn = pagePicture(screen, 1).pixels[5 * 640 + 5];
    EXPECT_NE(drawn, 0u);
    EXPECT_EQ(saved.pixels[(11 * 960 / 700) * 1280 + 11], drawn);
    EXPECT_EQ(readPng(folder.path() / "caelomap-20261224-040506-3.png").pixels, saved.pixels);
}

TEST_F(ScreenshotKey, AFailureToWriteIsTheMessage) {
    const std::string message = saveScreenshot(screen, folder.path() / "no-such-folder", when);
    EXPECT_EQ(message, "Cannot save caelomap-20261224-040506.png: No such file or directory");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A moment whose year no calendar date holds gives no name, and no file.
TEST_F(ScreenshotKey, AMomentWithoutALocalTimeSavesNothing) {
    const std::string message =
        saveScreenshot(screen, folder.path(), std::numeric_limits<std::time_t>::max());
    EXPECT_EQ(message, "Cannot save: no local time for the name");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace caelomap
