// P on a directly built run: the printer file that reaches the printer, the
// temporary files, the page and viewport printed, and the failures shown.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "fake_backend.h"
#include "headless_harness.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/screen_services.h"
#include "print/printers.h"
#include "print/screen_dump.h"
#include "program_rig.h"
#include "stand_in_lp.h"

namespace caelomap {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The whole screen: 640 pixels across at eight to a byte make the 80 bytes of a row, so a full
// plane is 80 * 350 = 28000 bytes.
constexpr int kWidth = 640;
constexpr int kHeight = 350;
constexpr int kRowBytes = 80;
// Length of the printer file: 18 bytes of kStart, 350 rows of 6 + 80 bytes, and 4 bytes of kEnd,
// 18 + 30100 + 4 = 30122. The form feed sent after it is not counted.
constexpr std::size_t kJobBytes = 30122;
const std::string kStart = "\x1b&a10L\x1b*t150R\x1b*r1A";
const std::string kRowPrefix = "\x1b*b80W";
const std::string kEnd = "\x1b*rB";
const char* const kImageFile = "CAELOMAP.T1$";
const char* const kPrinterFile = "CAELOMAP.T2$";

// A file that cannot be opened reads as empty, which the failure tests use to show that nothing
// was printed. Binary mode keeps the bytes unconverted.
Bytes readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The range must lie inside the bytes, as nothing here checks it; callers that index a job assert
// its size first.
std::string asText(const Bytes& bytes, std::size_t offset, std::size_t length) {
    return std::string(bytes.begin() + offset, bytes.begin() + offset + length);
}

// The byte of the test picture at row r, byte b: every value 0-255 occurs.
std::uint8_t patternByte(int r, int b) {
    // 7 shares no factor with 256, so any 256 neighbouring bytes take all 256 values. Byte 37 of
    // row 0, for example, is 259 % 256 = 3.
    return static_cast<std::uint8_t>((r * kRowBytes + b) * 7 % 256);
}

// A colour for a set pixel that varies over the screen; most of them lack
// the bit of plane 0, which only the whitening pass makes print.
int patternColour(int x, int y) { return 1 + (x + y) % 15; }

// The attribute marks of a text in colour 12: "C", a blank cell ".".
std::string colourTwelveMarks(const std::string& text) {
    // "Cannot write" gives "CCCCCC.CCCCC", the form in which statusColours is compared.
    std::string marks;
    for (char c : text) marks += c == ' ' ? '.' : 'C';
    return marks;
}

// Each test prints from its own empty current folder, because the temporary files have relative
// names. The printer's output goes to a second folder, so whatever is found in the first was left
// by the print itself.
class PrintScreen : public ::testing::Test {
protected:
    // statusText and statusColours decode row 43, so messages have to be directed there.
    PrintScreen() { p.state.statusRow = 43; }

    // Draws the pattern on the active page; the expected plane comes back.
    Bytes drawPattern(int firstRow = 0, int lastRow = kHeight - 1) {
        // The plane always covers the full screen and is zero outside the rows drawn. Pixels whose
        // bit is clear are not touched, so the result describes the page only if it was blank or
        // held the same pattern before.
        Bytes plane(kRowBytes * kHeight, 0);
        for (int y = firstRow; y <= lastRow; ++y) {
            for (int b = 0; b < kRowBytes; ++b) {
                const std::uint8_t value = patternByte(y, b);
                plane[y * kRowBytes + b] = value;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = 8 * b + bit;
                    // The highest bit is the leftmost pixel. Byte 1 of row 0 has the value 7, so
                    // it sets x = 13, 14 and 15, in colours 14, 15 and 1.
                    if (value & (0x80 >> bit)) screen.plotPixel(x, y, patternColour(x, y));
                }
            }
        }
        return plane;
    }

    // The job the printer must receive for a plane.
    static Bytes expectedJob(const Bytes& plane) {
        // Takes a full 28000-byte plane and returns kJobBytes + 1 bytes, since the closing form
        // feed belongs to what the printer receives but not to the printer file.
        Bytes job(kStart.begin(), kStart.end());
        for (int r = 0; r < kHeight; ++r) {
            job.insert(job.end(), kRowPrefix.begin(), kRowPrefix.end());
            job.insert(job.end(), plane.begin() + r * kRowBytes,
                       plane.begin() + (r + 1) * kRowBytes);
        }
        job.insert(job.end(), kEnd.begin(), kEnd.end());
        job.push_back(12);
        return job;
    }

    // Every pixel of the page is 15 where the plane has its bit, else 0.
    bool whiteOnBlack(int page, const Bytes& plane, int firstRow = 0) const {
        // Reads the page directly, so neither the viewport nor the active page affects the answer.
        // A firstRow above 0 limits the check to the rows below it.
        for (int y = firstRow; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool set = plane[y * kRowBytes + x / 8] & (0x80 >> (x % 8));
                if (screen.pixelAt(page, x, y) != (set ? 15 : 0)) return false;
            }
        return true;
    }

    // Successive prints add to the same output file, so a test that prints more than once has to
    // pick its job out by offset.
    Bytes printed() const { return readFile(printerOut); }
    bool leftBehind(const char* name) const {
        // symlink_status looks at the name itself, so a link counts as left behind even if its
        // target is gone.
        return fs::symlink_status(work.path() / name).type() != fs::file_type::not_found;
    }
    std::string statusText() const {
        return testing::decodedTextRow(screen, screen.activePage(), 43);
    }
    std::string statusColours() const {
        return testing::decodedColourRow(screen, screen.activePage(), 43);
    }

    // The order of these members matters: each is built from those above it, and destruction runs
    // in reverse, so inWork ends before the folder it points to.
    testing::TempFolder work;
    // Holds what must survive the work folder, which one failure case deletes: the printer's
    // output and the target of the links.
    testing::TempFolder outside;
    testing::CurrentFolder inWork{work.path()};
    fs::path printerOut = outside.path() / "printer.out";
    testing::ProgramRig<testing::FakeBackend> rig{outside.path(), printerOut};
    testing::FakeBackend& backend = rig.backend;
    ScreenServices& screen = rig.screen;
    MouseDriver& mouse = rig.mouse;
    Program& p = rig.p;
};

TEST_F(PrintScreen, ThePrinterFileHasItsSequencesAtTheirOffsetsAndTheImageUnchanged) {
    const Bytes plane = drawPattern();
    // With all values present, control bytes such as 10, 26 and 27 occur inside the image, so any
    // conversion or dropping of them would show in the row comparison below.
    EXPECT_EQ(std::set<std::uint8_t>(plane.begin(), plane.end()).size(), 256u)
        << "every byte value";
    printScreen(p);
    const Bytes job = printed();
    // Fatal on purpose: the fixed offsets below would run past the end of a shorter job.
    ASSERT_EQ(job.size(), kJobBytes + 1);
    EXPECT_EQ(asText(job, 0, 18), kStart);
    for (int r = 0; r < kHeight; ++r) {
        // A row takes 86 bytes, so row r starts at 18 + 86 * r and its image data 6 bytes later.
        // Row 349 starts at 30032 and its data ends at 30117, just before kEnd.
        ASSERT_EQ(asText(job, 18 + 86 * r, 6), kRowPrefix) << "row " << r;
        ASSERT_TRUE(std::equal(plane.begin() + r * kRowBytes, plane.begin() + (r + 1) * kRowBytes,
                               job.begin() + 24 + 86 * r))
            << "row " << r;
    }
    EXPECT_EQ(asText(job, 30118, 4), kEnd);
    EXPECT_EQ(job[30122], 12) << "one form feed after the job";
    EXPECT_FALSE(leftBehind(kImageFile));
    EXPECT_FALSE(leftBehind(kPrinterFile));
    EXPECT_EQ(backend.beeps, 0);
}

TEST_F(PrintScreen, EveryPictureGivesAJobOfTheSameLengthAndPrintingTwiceTheSameBytes) {
    printScreen(p);  // an empty screen
    const Bytes plane = drawPattern();
    printScreen(p);
    EXPECT_TRUE(whiteOnBlack(0, plane)) << "the chart stays white on black";
    // The picture is already white here, so whitening it again must change nothing in the job.
    printScreen(p);
    const Bytes job = printed();
    const Bytes blank = expectedJob(Bytes(kRowBytes * kHeight, 0));
    const Bytes drawn = expectedJob(plane);
    ASSERT_EQ(job.size(), blank.size() + 2 * drawn.size());
    EXPECT_TRUE(std::equal(blank.begin(), blank.end(), job.begin()));
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), job.begin() + blank.size()));
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), job.begin() + blank.size() + drawn.size()));
}

TEST_F(PrintScreen, FilesOrLinksAlreadyAtTheTemporaryNamesAreReplacedAndRemoved) {
    // Lies outside the work folder and is reached only through the links, so a change to it means
    // that a link was followed.
    const fs::path target = outside.path() / "precious";
    std::ofstream(target) << "keep me";
    enum class Old { Files, ReadOnlyFiles, Links };
    for (const Old old : {Old::Files, Old::ReadOnlyFiles, Old::Links}) {
        SCOPED_TRACE(old == Old::Links   ? "symbolic links"
                     : old == Old::Files ? "old files"
                                         : "read-only files");
        for (const char* name : {kImageFile, kPrinterFile}) {
            if (old == Old::Links) {
                fs::create_symlink(target, name);
                continue;
            }
            std::ofstream(name) << "old contents";
            // Read-only files can still be replaced by removing them first, because removal
            // depends on the folder's permissions and not on the file's.
            if (old == Old::ReadOnlyFiles) fs::permissions(name, fs::perms(0444));
        }
        const Bytes plane = drawPattern();
        // Jobs from the earlier rounds are still in the output, so this round's job starts at the
        // old length.
        const std::size_t before = printed().size();
        printScreen(p);
        const Bytes job = printed();
        const Bytes expected = expectedJob(plane);
        ASSERT_EQ(job.size(), before + expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), job.begin() + before));
        EXPECT_FALSE(leftBehind(kImageFile));
        EXPECT_FALSE(leftBehind(kPrinterFile));
        EXPECT_EQ(asText(readFile(target), 0, 7), "keep me");
        EXPECT_EQ(readFile(target).size(), 7u) << "the link's target is never written through";
    }
}

TEST_F(PrintScreen, TheActivePageIsPrinted) {
    screen.setGraphicsPages(0, 0);
    // Rows 0-9 here and rows 100-349 on page 1 do not overlap, so printing the wrong page cannot
    // give the expected job.
    drawPattern(0, 9);  // something else on page 0
    screen.setGraphicsPages(1, 1);
    const Bytes plane = drawPattern(100, kHeight - 1);
    const Bytes page0Before(screen.pagePixels(0), screen.pagePixels(0) + kWidth * kHeight);
    printScreen(p);
    EXPECT_EQ(printed(), expectedJob(plane));
    EXPECT_TRUE(whiteOnBlack(1, plane));
    EXPECT_TRUE(std::equal(page0Before.begin(), page0Before.end(), screen.pagePixels(0)))
        << "page 0 is left alone";
}

TEST_F(PrintScreen, TheStatusBandIsWhitenedAndPrintedUnderANarrowedViewport) {
    // Drawn before the viewport is narrowed, since plotting is clipped to it and rows 335-349
    // would stay blank.
    const Bytes plane = drawPattern();
    screen.setViewport(0, 0, kWidth - 1, 334);  // as the horizon mask leaves it
    printScreen(p);
    EXPECT_EQ(printed(), expectedJob(plane));
    EXPECT_TRUE(whiteOnBlack(0, plane, 335)) << "the band is whitened too";
    // readPixel gives -1 outside the viewport, so rows 340 and 334 together show that the lower
    // edge is still at 334.
    EXPECT_EQ(screen.readPixel(0, 340), -1) << "the narrowed viewport is back";
    EXPECT_NE(screen.readPixel(0, 334), -1);
}

TEST_F(PrintScreen, TheKeyBufferHoldsTheLastImageRowAfterPrinting) {
    for (const int page : {0, 1}) {
        screen.setGraphicsPages(page, page);
        // A single character beforehand shows that the buffer is replaced as a whole, both its
        // content and its length.
        p.state.keyText.assign(1, 'P');
        // Row 349: a pixel of colour 2 in byte 0 (no bit of the saved plane
        // until it is whitened), colour 9 in byte 5, and byte 79 full.
        screen.plotPixel(0, 349, 2);
        // x = 47 is 5 * 8 + 7, the last pixel of byte 5, hence 0x01 in the expected row.
        screen.plotPixel(47, 349, 9);
        for (int x = 632; x < kWidth; ++x) screen.plotPixel(x, 349, 4);
        // x = 100 falls in byte 12, so a buffer holding row 348 would have 0x08 there instead of
        // zero.
        screen.plotPixel(100, 348, 15);  // the row above is not the last one
        printScreen(p);
        // The length is given explicitly because the row consists mostly of zero bytes, and the
        // comparison covers all 80 of them.
        std::string want(kRowBytes, '\0');
        want[0] = static_cast<char>(0x80);
        want[5] = static_cast<char>(0x01);
        want[79] = static_cast<char>(0xFF);
        EXPECT_EQ(p.state.keyText, want) << "page " << page;
        EXPECT_FALSE(leftBehind(kImageFile));
        EXPECT_FALSE(leftBehind(kPrinterFile));
    }
}

// A path that cannot be created, as a read-only directory would give (the
// tests may run as root, where a directory's mode does not stop writes).
struct Unwritable {
    // Also the source of the test's name, so it must differ between cases.
    const char* what;
    const char* directoryAt;  // a directory standing at this name, or nullptr
    bool removeCurrentFolder;
    // Compared with the start of the status row only; blanks or other text may follow it.
    const char* message;
};

// GoogleTest finds this by argument lookup and prints the description instead of the raw bytes of
// the struct.
void PrintTo(const Unwritable& c, std::ostream* out) { *out << c.what; }

class PrintScreenFailure : public PrintScreen, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(PrintScreenFailure, ShowsTheMessageBeepsAndLeavesNothingBehind) {
    const Unwritable& c = GetParam();
    if (c.directoryAt) fs::create_directory(work.path() / c.directoryAt);
    // fs::remove deletes only an empty folder, so this cannot be combined with directoryAt.
    if (c.removeCurrentFolder) fs::remove(work.path());
    drawPattern();
    printScreen(p);
    EXPECT_EQ(statusText().substr(0, std::string(c.message).size()), c.message) << statusText();
    EXPECT_EQ(statusColours().substr(0, std::string(c.message).size()),
              colourTwelveMarks(c.message));
    EXPECT_EQ(backend.beeps, 1);
    EXPECT_TRUE(printed().empty()) << "no job reaches the printer";
    for (const char* name : {kImageFile, kPrinterFile}) {
        // Compared as strings, since equal names need not share a pointer. When CAELOMAP.T2$ is
        // blocked, the image file must still be gone.
        const bool expectedThere = c.directoryAt && std::string(name) == c.directoryAt;
        EXPECT_EQ(leftBehind(name), expectedThere) << name;
        if (expectedThere) {
            EXPECT_TRUE(fs::is_directory(work.path() / name)) << "what was not ours stays";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintScreenFailure,
                         ::testing::Values(Unwritable{"image file is a directory", "CAELOMAP.T1$",
                                                      false, "Cannot write CAELOMAP.T1$"},
                                           Unwritable{"printer file is a directory", "CAELOMAP.T2$",
                                                      false, "Cannot write CAELOMAP.T2$"},
                                           Unwritable{"current folder removed", nullptr, true,
                                                      "Cannot write CAELOMAP.T1$"}),
                         [](const ::testing::TestParamInfo<Unwritable>& testCase) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "current folder removed" becomes "current_folder_removed".
                             for (const char* c = testCase.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(PrintScreen, APrinterThatFailsIsReportedAndTheFilesStillGo) {
    std::ostringstream errors;
    // The parent folder does not exist, so opening the output fails even when the tests run as
    // root.
    FilePrinter broken(outside.path() / "no such folder" / "printer.out", PrintFormat::Auto,
                       errors);
    SystemPrinter system(PrintFormat::Auto, kDefaultPrintTimeLimit, errors);
    struct Case {
        const char* what;
        // A reference, so both printers are declared before the table and outlive it.
        PrinterPort& port;
        std::optional<std::string> lpScript;
        std::string message;
    };
    // clang-format off
    const Case cases[] = {
        {"lp exits with status 1", system, std::string("cat > /dev/null; exit 1\n"),
         "Printer not available"},
        {"no lp at all", system, std::nullopt, "Printer not available"},
        {"the print file cannot be opened", broken, std::string("exit 0\n"),
         "Cannot write the print file"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::StandInLp lp(c.lpScript);
        // A new run for each port on the fixture's screen. Its state is its own, so the status row
        // has to be set again.
        Program q{screen, mouse, c.port, outside.path()};
        q.state.statusRow = 43;
        // The backend is shared by all the cases and keeps counting, so only the increase is
        // checked.
        const int beepsBefore = backend.beeps;
        drawPattern();
        printScreen(q);
        EXPECT_EQ(statusText().substr(0, c.message.size()), c.message) << statusText();
        EXPECT_EQ(statusColours().substr(0, c.message.size()), colourTwelveMarks(c.message));
        EXPECT_EQ(backend.beeps, beepsBefore + 1);
        EXPECT_FALSE(leftBehind(kImageFile));
        EXPECT_FALSE(leftBehind(kPrinterFile));
    }
}

TEST_F(PrintScreen, AWorkingLpReceivesExactlyThePrinterFileAndTheFormFeed) {
    const fs::path received = outside.path() / "received";
    // The script saves its standard input, so the comparison sees the very bytes handed to lp. The
    // quotes keep a path with spaces in one piece.
    testing::StandInLp lp("cat > '" + received.string() + "'\n");
    SystemPrinter system;
    Program q{screen, mouse, system, outside.path()};
    const Bytes plane = drawPattern();
    printScreen(q);
    // One comparison covers order, length and content, including the single form feed at the end.
    EXPECT_EQ(readFile(received), expectedJob(plane));
    EXPECT_EQ(backend.beeps, 0);
    EXPECT_FALSE(leftBehind(kImageFile));
    EXPECT_FALSE(leftBehind(kPrinterFile));
}

}  // namespace
}  // namespace caelomap
