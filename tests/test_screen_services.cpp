#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fake_backend.h"
#include "headless_harness.h"
#include "platform/machine/screen_services.h"
#include "platform/machine/text_decoder.h"
#include "platform/pictures/png_writer.h"
#include "platform/pictures/visual_picture.h"
#include "png_reader.h"

namespace caelomap {
namespace {

class Screen : public ::testing::Test {
protected:
    // The characters of text row `row`, columns `first` to `first + count - 1`
    // (ASCII rows only).
    std::string textAt(int row, int first, int count) const {
        return testing::decodedTextRow(screen, screen.activePage(), row).substr(first - 1, count);
    }
    // The attribute marks of the same cells.
    std::string attributesAt(int row, int first, int count) const {
        return testing::decodedColourRow(screen, screen.activePage(), row).substr(first - 1, count);
    }
    void fillActivePage(int colour) {
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) screen.plotPixel(x, y, colour);
    }
    int countOnPage(int colour) const {
        int n = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                n += screen.pixelAt(screen.activePage(), x, y) == colour;
        return n;
    }

    testing::FakeBackend backend;
    ScreenServices screen{backend};
};

TEST(EgaColours, ChannelLevelsAndThePowerOnPalette) {
    struct Case {
        int colour;
        int r, g, b;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0, 0},          {1, 0, 0, 0xAA},          {2, 0, 0xAA, 0},     {4, 0xAA, 0, 0},
        {7, 0xAA, 0xAA, 0xAA}, {20, 0xAA, 0x55, 0},      {37, 0xFF, 0, 0xAA}, {52, 0xFF, 0x55, 0},
        {56, 0x55, 0x55, 0x55}, {57, 0x55, 0x55, 0xFF},  {63, 0xFF, 0xFF, 0xFF},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Rgb rgb = egaColourToRgb(c.colour);
        EXPECT_EQ(rgb.r, c.r) << c.colour;
        EXPECT_EQ(rgb.g, c.g) << c.colour;
        EXPECT_EQ(rgb.b, c.b) << c.colour;
    }
    const std::array<std::uint8_t, kPaletteSize> powerOn = {0,  1,  2,  3,  4,  5,  20, 7,
                                                            56, 57, 58, 59, 60, 61, 62, 63};
    EXPECT_EQ(defaultEgaPalette(), powerOn);
}

TEST_F(Screen, ReadNumberEchoesEditsAndRetriesAfterRedoFromStart) {
    screen.moveCursor(5, 1, true);
    backend.type("abc\r");
    backend.queueKeys(
        {"", extendedKey(kScanLeft), "\x1b"});  // an empty poll, extended and control keys: ignored
    backend.type("1e999\r");
    backend.type("12.75\b\b5\r");
    EXPECT_EQ(screen.readNumber("RA? "), 12.5f);
    EXPECT_EQ(textAt(5, 1, 8), "RA? abc ");
    EXPECT_EQ(textAt(6, 1, 16), "Redo from start ");
    EXPECT_EQ(textAt(7, 1, 10), "RA? 1e999 ");
    EXPECT_EQ(textAt(8, 1, 15), "Redo from start");
    EXPECT_EQ(textAt(9, 1, 9), "RA? 12.5 ");  // the erased "7" left a blank cell
    EXPECT_EQ(screen.cursorRow(), 9);         // no line end after the entry
    EXPECT_EQ(screen.cursorColumn(), 9);
}

TEST_F(Screen, ReadNumberEmptyEntryAndTheEchoColour) {
    screen.setTextColour(6);
    backend.type("\r");
    EXPECT_EQ(screen.readNumber(""), 0.0f);
    backend.type("\b\b 42\r");  // Backspace with nothing typed does nothing
    EXPECT_EQ(screen.readNumber("W"), 42.0f);
    EXPECT_EQ(textAt(1, 1, 4), "W 42");
    EXPECT_EQ(attributesAt(1, 1, 5), "6.66.");
}

// Records whether the cursor mark is shown at each key poll.
class CursorMarkWatcher : public testing::FakeBackend {
public:
    KeyToken pollKey(const ScreenServices& screen) override {
        marks.push_back(screen.cursorShown());
        return FakeBackend::pollKey(screen);
    }
    std::vector<bool> marks;
};

TEST(ScreenEntry, ReadNumberTypesAtAVisibleCursorMarkAndRestoresIt) {
    for (const bool shownBefore : {false, true}) {
        CursorMarkWatcher watcher;
        ScreenServices screen(watcher);
        screen.moveCursor(43, 30, shownBefore);
        watcher.type("x\r7\r");  // one refused entry, then a number
        EXPECT_EQ(screen.readNumber(""), 7.0f);
        EXPECT_EQ(watcher.marks, std::vector<bool>(4, true));
        EXPECT_EQ(screen.cursorShown(), shownBefore);
    }
}

TEST_F(Screen, ReadNumberNeverEchoesPastColumn80) {
    screen.moveCursor(43, 77, false);
    backend.type("12345\r");
    EXPECT_EQ(screen.readNumber(""), 1234.0f);
    EXPECT_EQ(textAt(43, 77, 4), "1234");
    EXPECT_EQ(screen.cursorRow(), 43);
}

// A character that does not fit on the row is refused with a beep, and the
// value is what the row shows.
TEST(ScreenEntry, ACharacterPastColumn80BeepsAndTheRowIsTheValue) {
    const struct {
        int column;
        const char* typed;
        float value;
        const char* row;  // from `column` to column 80
        int beeps;
    } cases[] = {
        {77, "1234\r", 1234.0f, "1234", 0},
        {77, "12345\r", 1234.0f, "1234", 1},
        {77, "123456\b9\r", 1239.0f, "1239", 2},
        {60, "1234567890123456789012345678e-27\r", 123456789012345678901.0f,
         "123456789012345678901", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        testing::FakeBackend backend;
        ScreenServices screen(backend);
        screen.moveCursor(43, c.column, false);
        backend.type(c.typed);
        EXPECT_EQ(screen.readNumber(""), c.value);
        EXPECT_EQ(testing::decodedTextRow(screen, 0, 43).substr(c.column - 1), c.row);
        EXPECT_EQ(screen.beepCount(), c.beeps);
    }
}

// The options of the line entry, which readNumber leaves at their defaults:
// what is refused goes without a sound and without an echo.
TEST(ScreenEntry, EntryLineOptionsChooseWhatIsTakenAndWhetherEscCancels) {
    EntryLineOptions codePage;
    codePage.lastAccepted = 255;
    EntryLineOptions short3;
    short3.maxLength = 3;
    EntryLineOptions cancelling;
    cancelling.escCancels = true;
    // clang-format off
    const struct {
        const char* label;
        EntryLineOptions options;
        std::string typed;
        std::optional<std::string> result;
    } cases[] = {
        {"defaults", {}, "a\x7f\x82\xe0\x1b" "b\r", "ab"},
        {"code page", codePage, "a\x7f\x82\xe0\x1b" "b\r", "a\x7f\x82\xe0" "b"},
        {"length", short3, "abcd\b\bxyz\r", "axy"},
        {"Esc", cancelling, "ab\x1b" "c\r", std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing::FakeBackend backend;
        ScreenServices screen(backend);
        screen.moveCursor(43, 10, true);
        backend.type(c.typed);
        EXPECT_EQ(screen.readEntryLine(c.options), c.result);
        const std::size_t echoed = c.result ? c.result->size() : 2;
        EXPECT_EQ(screen.cursorColumn(), 10 + static_cast<int>(echoed));
        EXPECT_EQ(screen.beepCount(), 0);
        EXPECT_TRUE(screen.cursorShown());
    }

    // The last key is kept as it is polled, so it stands when the entry
    // never ends.
    testing::FakeBackend backend;
    ScreenServices screen(backend);
    KeyToken lastKey;
    EntryLineOptions keeping;
    keeping.lastKey = &lastKey;
    backend.type("ab");
    backend.queueKeys({extendedKey(kScanLeft)});
    EXPECT_THROW(screen.readEntryLine(keeping), SessionEnded);
    EXPECT_EQ(lastKey, extendedKey(kScanLeft));
}

TEST_F(Screen, TextCellsAreOpaqueAndUnclipped) {
    fillActivePage(3);
    screen.setViewport(0, 0, 639, 334);  // the chart area only
    screen.moveCursor(43, 1, false);
    screen.setTextColour(12);
    screen.writeText(" ", false);
    for (int y = 336; y < 344; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(screen.pixelAt(0, x, y), 0);
    EXPECT_EQ(screen.pixelAt(0, 8, 336), 3);  // the next cell is untouched
    screen.writeText("I", false);
    int lit = 0;
    for (int y = 336; y < 344; ++y)
        for (int x = 8; x < 16; ++x) {
            const int p = screen.pixelAt(0, x, y);
            EXPECT_TRUE(p == 0 || p == 12);
            lit += p == 12;
        }
    EXPECT_GT(lit, 0);
}

TEST_F(Screen, CursorWrapsAfterColumn80AndRow43NeverScrolls) {
    screen.moveCursor(3, 79, false);
    screen.writeText("ab", false);  // ends in column 80: no wrap yet
    EXPECT_EQ(screen.cursorRow(), 3);
    screen.writeText("c", true);  // wraps to row 4, then the line end
    EXPECT_EQ(textAt(4, 1, 1), "c");
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 1);

    screen.moveCursor(10, 80, false);
    screen.writeText("x", true);  // text ending in column 80, then a line end: one row down
    EXPECT_EQ(screen.cursorRow(), 11);

    screen.moveCursor(43, 75, false);
    screen.writeText("status", true);
    EXPECT_EQ(textAt(43, 75, 6), "status");
    EXPECT_EQ(screen.cursorRow(), 43);
    EXPECT_EQ(screen.cursorColumn(), 1);
    screen.writeText("", true);
    EXPECT_EQ(screen.cursorRow(), 43);

    screen.tabTo(18);
    EXPECT_EQ(screen.cursorColumn(), 18);
    screen.writeNumber("##.##", 3.14159);
    EXPECT_EQ(textAt(43, 18, 5), " 3.14");
    EXPECT_EQ(screen.cursorColumn(), 23);
}

TEST_F(Screen, ViewportClipsDrawingAndReadPixel) {
    fillActivePage(5);
    screen.setViewport(100, 50, 199, 149);
    screen.plotPixel(99, 50, 1);
    screen.plotPixel(100, 50, 1);
    EXPECT_EQ(screen.pixelAt(0, 99, 50), 5);
    EXPECT_EQ(screen.pixelAt(0, 100, 50), 1);
    EXPECT_EQ(screen.readPixel(99, 50), -1);
    EXPECT_EQ(screen.readPixel(200, 149), -1);
    EXPECT_EQ(screen.readPixel(199, 149), 5);
    EXPECT_EQ(screen.readPixel(-1, -1), -1);
    EXPECT_EQ(screen.readPixel(100000, 0), -1);

    screen.drawBox(150, 100, 300, 300, 2);  // two sides fall outside
    EXPECT_EQ(screen.pixelAt(0, 150, 149), 2);
    EXPECT_EQ(screen.pixelAt(0, 199, 100), 2);
    EXPECT_EQ(screen.pixelAt(0, 200, 100), 5);
    EXPECT_EQ(screen.pixelAt(0, 150, 150), 5);

    screen.clearScreen();
    EXPECT_EQ(countOnPage(0), 100 * 100);
    EXPECT_EQ(screen.pixelAt(0, 99, 50), 5);
}

TEST_F(Screen, PixelsOffTheScreenArePaintedNowhere) {
    // The grid admits points up to x = 642, and a position past the end of a
    // row must not wrap onto the next one.
    const std::pair<int, int> outside[] = {{640, 10}, {642, 10}, {-1, 10},
                                           {-3, 11},  {5, 350},  {5, -1}};
    for (const auto& [x, y] : outside) {
        screen.plotPixel(x, y, 9);
        screen.plotPixelOnBackground(x, y, 10);
    }
    EXPECT_EQ(countOnPage(0), kScreenWidth * kScreenHeight);
}

TEST_F(Screen, FloodFillStopsAtTheBorderAndTheViewport) {
    screen.drawBox(10, 10, 50, 50, 4);
    screen.drawBox(60, 10, 100, 50, 4);
    screen.plotPixel(20, 20, 9);        // another colour inside: painted over
    screen.drawBox(30, 30, 40, 40, 6);  // a box of another colour: no barrier
    screen.floodFill(25, 25, 4, 4);     // the paint may equal the border
    EXPECT_EQ(screen.pixelAt(0, 20, 20), 4);
    EXPECT_EQ(screen.pixelAt(0, 35, 35), 4);
    EXPECT_EQ(countOnPage(4), 41 * 41 + 4 * 40);  // first box solid, second an outline
    EXPECT_EQ(screen.pixelAt(0, 80, 30), 0);

    screen.floodFill(80, 30, 0, 4);  // the paint equal to the region's colour
    EXPECT_EQ(screen.pixelAt(0, 80, 30), 0);

    screen.floodFill(60, 30, 7, 4);  // a seed on the border: nothing
    EXPECT_EQ(countOnPage(7), 0);

    screen.setViewport(0, 0, 639, 334);
    screen.floodFill(639, 400, 7, 4);  // outside the viewport: nothing
    EXPECT_EQ(countOnPage(7), 0);
    screen.floodFill(200, 200, 7, 4);  // the whole chart area but the boxes
    EXPECT_EQ(countOnPage(7), 640 * 335 - 41 * 41 - 41 * 41);
    EXPECT_EQ(screen.pixelAt(0, 0, 335), 0);
}

TEST_F(Screen, CirclesAreClosedAtEverySize) {
    struct Case {
        double x, y, r;
    };
    const Case cases[] = {{320, 167.5, 5},     {320, 167.5, 17.3}, {100.5, 80.25, 50},
                          {320, 167.5, 100.5}, {320, 167.5, 160},  {330.7, 170.2, 200}};
    for (const Case& c : cases) {
        fillActivePage(3);
        screen.drawCircle(c.x, c.y, c.r, 10);
        const int cx = static_cast<int>(std::nearbyint(c.x));
        const int cy = static_cast<int>(std::nearbyint(c.y));
        EXPECT_EQ(screen.pixelAt(0, cx + static_cast<int>(std::nearbyint(c.r)), cy), 10) << c.r;
        EXPECT_EQ(screen.pixelAt(0, cx, cy - static_cast<int>(std::nearbyint(c.r * kCircleAspect))),
                  10)
            << c.r;
        screen.floodFill(0, 0, 0, 10);
        EXPECT_EQ(screen.pixelAt(0, cx, cy), 3)
            << "the fill leaked into the circle of radius " << c.r;
        screen.floodFill(cx, cy, 1, 10);
        EXPECT_EQ(countOnPage(3), 0) << c.r;  // every pixel is outline, inside or outside
    }
}

TEST_F(Screen, CirclesAreRoundOnTheFourByThreeMonitor) {
    // 640 pixels across fill the width of a 4:3 screen that 350 rows fill
    // down: a radius of 160 pixels across is 160 x 350 x 4 / (640 x 3), 116.7,
    // rows up and down.
    screen.drawCircle(320, 167.5, 160, 10);
    for (const int y : {168 - 117, 168 + 117}) {
        EXPECT_EQ(screen.pixelAt(0, 320, y), 10) << y;
        EXPECT_EQ(screen.pixelAt(0, 320, y + (y < 168 ? -1 : 1)), 0) << "nothing beyond " << y;
        EXPECT_EQ(screen.pixelAt(0, 320, y + (y < 168 ? 1 : -1)), 0) << "nothing inside " << y;
    }
    EXPECT_EQ(screen.pixelAt(0, 160, 168), 10);
    EXPECT_EQ(screen.pixelAt(0, 480, 168), 10);
}

TEST_F(Screen, HorizonCircleSeparatesTheFourCorners) {
    fillActivePage(7);
    screen.setViewport(0, 0, 639, 334);
    screen.drawCircle(320, 167.5, 320, 10);  // the centre rounds to (320, 168)
    EXPECT_EQ(screen.pixelAt(0, 0, 168), 10);
    EXPECT_EQ(screen.pixelAt(0, 640 - 1, 168), 7);  // radius 320 reaches x 640, off the screen
    EXPECT_EQ(screen.pixelAt(0, 639, 150), 10);     // the curve leaves the screen at the right edge
    EXPECT_EQ(screen.pixelAt(0, 639, 168), 7);      // ... with the inside between
    screen.floodFill(2, 2, 0, 10);
    EXPECT_EQ(screen.pixelAt(0, 2, 323), 7) << "the top-left fill reached the bottom-left corner";
    EXPECT_EQ(screen.pixelAt(0, 638, 2), 7) << "the top-left fill reached the top-right corner";
    for (auto [x, y] : {std::pair{2, 323}, {638, 2}, {638, 323}}) screen.floodFill(x, y, 0, 10);
    EXPECT_EQ(screen.pixelAt(0, 320, 168), 7);
    EXPECT_EQ(screen.pixelAt(0, 638, 323), 0);
    EXPECT_EQ(screen.pixelAt(0, 0, 340), 7);  // the status band is never touched
}

TEST_F(Screen, CopyDisplayPlaneGivesTheBlueBitTopBitLeftmost) {
    screen.plotPixel(0, 0, 1);
    screen.plotPixel(7, 0, 3);
    screen.plotPixel(8, 1, 2);  // no blue bit
    screen.plotPixel(9, 1, 15);
    screen.plotPixel(639, 349, 9);
    screen.setGraphicsPages(1, 0);
    screen.plotPixel(1, 0, 1);  // on page 1
    const auto plane = screen.copyDisplayPlane(0);
    ASSERT_EQ(plane.size(), static_cast<std::size_t>(kPlaneBytes));
    EXPECT_EQ(plane[0], 0x81);
    EXPECT_EQ(plane[80 + 1], 0x40);
    EXPECT_EQ(plane[kPlaneBytes - 1], 0x01);
    int setBits = 0;
    for (auto b : plane) setBits += __builtin_popcount(b);
    EXPECT_EQ(setBits, 4);
    EXPECT_EQ(screen.copyDisplayPlane(1)[0], 0x40);
}

TEST_F(Screen, PictureVersionFollowsTheShownPage) {
    auto version = screen.pictureVersion();
    screen.setGraphicsPages(1, 0);
    EXPECT_EQ(backend.pageChanges, 0);
    screen.plotPixel(1, 1, 4);  // on the hidden page
    screen.writeText("x", false);
    EXPECT_EQ(screen.pictureVersion(), version);
    screen.setGraphicsPages(0, 1);
    EXPECT_EQ(backend.pageChanges, 1);
    EXPECT_GT(screen.pictureVersion(), version);
    version = screen.pictureVersion();
    screen.setPaletteEntry(8, 52);
    EXPECT_EQ(screen.paletteEntry(8), 52);
    EXPECT_GT(screen.pictureVersion(), version);
    version = screen.pictureVersion();
    screen.setGraphicsPages(1, 1);
    screen.plotPixel(2, 2, 4);
    EXPECT_GT(screen.pictureVersion(), version);
    EXPECT_EQ(backend.pageChanges, 1);  // the shown page stayed 1
    version = screen.pictureVersion();
    screen.moveCursor(43, 10, true);  // the cursor mark moves
    EXPECT_GT(screen.pictureVersion(), version);
}

TEST_F(Screen, KeysAndBeepsGoToTheBackend) {
    backend.queueKeys({"a", extendedKey(kScanF1)});
    EXPECT_EQ(screen.pollKey(), "a");
    EXPECT_EQ(screen.pollKey(), std::string("\0;", 2));
    EXPECT_THROW(screen.pollKey(), SessionEnded);
    screen.beep();
    screen.beep();
    EXPECT_EQ(screen.beepCount(), 2);
    EXPECT_EQ(backend.beeps, 2);
}

TEST_F(Screen, ScreenshotIsTheShownPageThroughThePalette) {
    screen.plotPixel(0, 0, 6);
    screen.plotPixel(639, 349, 8);
    screen.setPaletteEntry(8, 52);
    screen.setGraphicsPages(1, 0);
    screen.plotPixel(0, 0, 15);  // on the hidden page: not in the picture
    const testing::TempFolder folder;
    const auto file = folder.path() / "shot.png";
    std::string error;
    ASSERT_TRUE(writeScreenshotPng(screen, file, error)) << error;

    const testing::RgbImage image = testing::readPngImage(file);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 350);
    EXPECT_EQ(image.at(0, 0), 0xAA5500u);      // attribute 6: EGA 20, brown
    EXPECT_EQ(image.at(639, 349), 0xFF5500u);  // attribute 8 remapped to 52
    EXPECT_EQ(image.at(1, 0), 0x000000u);

    EXPECT_FALSE(writeScreenshotPng(screen, 0, "/nonexistent-folder/shot.png", error));
    EXPECT_FALSE(error.empty());
}

// The mark covers the cursor's cell across, over the scan lines set for it,
// in the text colour through the palette; nothing else changes.
TEST_F(Screen, TheCursorMarkFillsItsScanLinesOfTheCursorCell) {
    struct Case {
        int row, column, firstLine, lastLine;
        int x0, y0, y1;  // the mark: x0 to x0 + 7, rows y0 to y1
    };
    // clang-format off
    const Case cases[] = {
        { 1,  1, 0, 7,    0,   0,   7},
        {43, 80, 6, 7,  632, 342, 343},
        {43, 80, 0, 0,  632, 336, 336},
        {10,  5, 3, 5,   32,  75,  77},
        { 2, 80, 7, 7,  632,  15,  15},
    };
    // clang-format on
    fillActivePage(1);  // EGA blue: 0x0000AA
    screen.setTextColour(8);
    screen.setPaletteEntry(8, 52);  // 0xFF5500, not the attribute's own grey
    const RgbPicture page = pagePicture(screen, 0);
    ASSERT_EQ(page.pixels[0], 0x0000AAu);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " column " << c.column << " lines "
                                          << c.firstLine << "-" << c.lastLine);
        screen.moveCursor(c.row, c.column, true, c.firstLine, c.lastLine);
        RgbPicture picture = page;
        drawCursorMark(screen, picture);
        int wrong = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool marked = x >= c.x0 && x < c.x0 + 8 && y >= c.y0 && y <= c.y1;
                const std::uint32_t want = marked ? 0xFF5500u : 0x0000AAu;
                const std::uint32_t got = picture.pixels[static_cast<std::size_t>(y) * 640 + x];
                if (got != want && wrong++ == 0)
                    ADD_FAILURE() << "first wrong pixel " << x << "," << y << ": " << std::hex
                                  << got << " for " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(WindowNote, CoversOnlyTheMessagePartOfTheBottomRowWithItsText) {
    RgbPicture picture{640, 350, std::vector<std::uint32_t>(640 * 350, 0x0000AAu)};
    drawWindowNote(picture, "Saved x.png");
    long white = 0;
    long untouched = 0;
    long blanked = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y) * 640 + x];
            const bool inNote = y >= 336 && y < 344 && x < kWindowNoteCells * 8;
            if (!inNote) {
                untouched += p == 0x0000AAu;
                continue;
            }
            white += p == 0xFFFFFFu;
            blanked += p == 0u;
            if (x >= 11 * 8) {
                EXPECT_EQ(p, 0u) << x << "," << y << ": past the text, blank";
            }
        }
    }
    EXPECT_EQ(untouched, 640L * 350 - kWindowNoteCells * 8 * 8) << "nothing else is touched";
    EXPECT_EQ(white + blanked, kWindowNoteCells * 8L * 8);
    EXPECT_GT(white, 11 * 8) << "the letters are drawn";
}

}  // namespace
}  // namespace caelomap
