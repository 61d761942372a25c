#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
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

// std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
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
    // mktime takes the address of local and may adjust its fields, so local has to be declared,
    // and so initialised, first.
    std::time_t when = std::mktime(&local);
};

TEST_F(ScreenshotKey, SavesTheShownPageSharplyAt1280By960AndNeverOverwrites) {
    screen.plotPixel(0, 0, 14);
    screen.plotPixel(639, 349, 12);
    screen.setGraphicsPages(1, 1);
    screen.plotPixel(5, 5, 9);
    // With the plain name free and -2 taken, the first save gets the plain name and the second has
    // to go on to -3.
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
    // Emulated pixel (5, 5) has its centre at 11/1280 of the width and 11/700 of the height:
    // column 11, and row 11 * 960 / 700 = 15 in whole numbers.
    EXPECT_EQ(saved.pixels[(11 * 960 / 700) * 1280 + 11], drawn);
    EXPECT_EQ(readPng(folder.path() / "caelomap-20261224-040506-3.png").pixels, saved.pixels);
}

TEST_F(ScreenshotKey, AFailureToWriteIsTheMessage) {
    const std::string message = saveScreenshot(screen, folder.path() / "no-such-folder", when);
    EXPECT_EQ(message, "Cannot save caelomap-20261224-040506.png: No such file or directory");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// TZ set for the life of the object, then put back as it was.
class ZoneForTheTest {
public:
    explicit ZoneForTheTest(const char* zone) {
        if (const char* before = std::getenv("TZ")) before_ = before;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneForTheTest() {
        if (before_) {
            ::setenv("TZ", before_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ZoneForTheTest(const ZoneForTheTest&) = delete;
    ZoneForTheTest& operator=(const ZoneForTheTest&) = delete;

private:
    std::optional<std::string> before_;
};

// The name is the wall clock of the zone the program runs in: in Berlin an
// hour after UTC in winter, two in summer, and past midnight into the next
// year. A name in UTC fails here whatever the machine's own zone.
TEST_F(ScreenshotKey, TheNameIsTheLocalTimeOfTheZoneNotUtc) {
    ASSERT_TRUE(std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) << "tzdata";
    const ZoneForTheTest berlin("Europe/Berlin");
    const struct {
        std::time_t utc;
        const char* saved;
    } cases[] = {
        {1798149600, "Saved caelomap-20261224-230000.png"},  // 2026-12-24T22:00:00Z
        {1782012600, "Saved caelomap-20260621-053000.png"},  // 2026-06-21T03:30:00Z
        {1798759800, "Saved caelomap-20270101-003000.png"},  // 2026-12-31T23:30:00Z
    };
    for (const auto& c : cases) EXPECT_EQ(saveScreenshot(screen, folder.path(), c.utc), c.saved);
}

// A moment whose year no calendar date holds gives no name, and no file.
TEST_F(ScreenshotKey, AMomentWithoutALocalTimeSavesNothing) {
    // With a 64-bit time_t this lies about 292 billion years ahead, more than an int tm_year can
    // hold.
    const std::string message =
        saveScreenshot(screen, folder.path(), std::numeric_limits<std::time_t>::max());
    EXPECT_EQ(message, "Cannot save: no local time for the name");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace caelomap
