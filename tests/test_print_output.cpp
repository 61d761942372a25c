// The built program printing with P: to a PDF file (read back with poppler's
// tools), to a PCL file, to an lp that never finishes, and to files that
// cannot be written; and its outputs written whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mount.h>

#include "chart_folder.h"
#include "headless_harness.h"
#include "png_reader.h"
#include "process_runner.h"
#include "stand_in_lp.h"

namespace caelomap {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::ChartFolder;
using testing::contains;
using testing::ProcessResult;
using testing::readWholeFile;
using testing::runCommand;
using testing::runProgramProcess;
using testing::shellQuote;
using testing::TempFolder;

// The screen's size in pixels. pclRows needs the width to be a multiple of 8: 640 / 8 gives the 80
// bytes of a row.
constexpr int kWidth = 640;
constexpr int kHeight = 350;

// The first chart, then P once the title and grid are done with.
constexpr const char* kPrintTheFirstChart = "idle 40 P";

// A 640 x 350 picture of 0 (background) and 1 (anything else): on a
// screenshot anything not black, on a printed page anything dark.
using Picture = std::vector<std::uint8_t>;

// Reduces a PNG to 0 and 1 so that a white-on-black screenshot and a black-on-white page compare
// directly. With inkIsDark the mean of the three channels decides: 0x7F7F7F gives 127 and is ink,
// 0x808080 gives 128 and is not. Without it, any pixel value but zero is ink, however dim. A size
// other than 640 x 350 gives nullopt, as pclRows indexes a whole picture without checks.
std::optional<Picture> readGreyPng(const fs::path& file, bool inkIsDark) {
    const testing::RgbImage image = testing::readPngImage(file);
    if (image.width != kWidth || image.height != kHeight) return std::nullopt;
    Picture picture(image.pixels.size());
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        const std::uint32_t grey = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3;
        picture[i] = inkIsDark ? grey < 128 : p != 0;
    }
    return picture;
}

// The rows of a picture as the PCL job carries them, 80 bytes each.
std::string pclRows(const Picture& picture) {
    std::string rows;
    for (int y = 0; y < kHeight; ++y) {
        rows += "\x1b*b80W";
        for (int b = 0; b < kWidth / 8; ++b) {
            unsigned value = 0;
            // The leftmost of eight pixels goes into the high bit: 1 0 0 0 0 0 0 1 becomes 0x80 |
            // 0x01 = 0x81.
            for (int bit = 0; bit < 8; ++bit)
                if (picture[y * kWidth + 8 * b + bit]) value |= 0x80u >> bit;
            rows += static_cast<char>(value);
        }
    }
    return rows;
}

// Adding up the pixels counts them, since a Picture holds nothing but 0 and 1.
long countInk(const Picture& picture) {
    long ink = 0;
    for (const std::uint8_t p : picture) ink += p;
    return ink;
}

// The value after "name:" on the lines of a tool's output.
std::string fieldOf(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(name + ":")) {
            const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    return {};
}

// Blank lines are kept, so an index into the result is a row number in the file; a newline at the
// very end adds no extra line.
std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs of blanks count as one separator, so a table's columns can be picked by index whatever
// their padding. A blank line gives an empty vector, so callers check the size before indexing.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TEST(PrintToFile, APdfHoldsOnePageWithThePictureAt4To3AndACaptionNamingTheField) {
    const ChartFolder chart;
    const ProcessResult run =
        chart.run(kPrintTheFirstChart, "--print-to chart.pdf --screenshot after.png");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string pdf = shellQuote((chart / "chart.pdf").string());

    const ProcessResult info = runCommand("pdfinfo " + pdf);
    ASSERT_EQ(info.exitStatus, 0) << info.err;
    EXPECT_EQ(fieldOf(info.out, "Pages"), "1");

    // One image, 640 x 350, one bit deep, its resolution across 4/3 x 350/640 of
    // its resolution down: drawn at the monitor's 4:3.
    const ProcessResult list = runCommand("pdfimages -list " + pdf);
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    std::vector<std::vector<std::string>> images;
    std::istringstream rows(list.out);
    // Picks the data rows out of the table: the heading has "type" in the third column and the
    // rule below it has too few words. The size test comes first, as columns up to index 13 are
    // read later.
    for (std::string line; std::getline(rows, line);)
        if (const auto words = wordsOf(line); words.size() > 14 && words[2] == "image")
            images.push_back(words);
    ASSERT_EQ(images.size(), 1u) << list.out;
    EXPECT_EQ(images[0][3], "640");
    EXPECT_EQ(images[0][4], "350");
    const double xPpi = std::stod(images[0][12]);
    const double yPpi = std::stod(images[0][13]);
    // A picture w wide and h high has 640/w pixels per inch across and 350/h down, so down over
    // across is 350/640 x w/h. At 4:3 that is 0.729: drawn 8 by 6 inches, for example, 58.3 over
    // 80. The tolerance absorbs the whole-number rounding in the tool's table.
    EXPECT_NEAR(yPpi / xPpi, 350.0 / 640.0 * 4.0 / 3.0, 0.02) << list.out;

    // Its pixels are the whitened screen's, black on white: P leaves the
    // screen whitened, and the screenshot shows it.
    ASSERT_EQ(runCommand("pdfimages -png " + pdf + " " + shellQuote((chart / "image").string()))
                  .exitStatus,
              0);
    // pdfimages numbers its files from 000 after the given prefix. The two flags differ because
    // the polarity does: ink is dark on the page and lit on the screen.
    const auto printed = readGreyPng(chart / "image-000.png", true);
    const auto screen = readGreyPng(chart / "after.png", false);
    ASSERT_TRUE(printed && screen);
    // Two blank pictures would also be equal, so the comparison below proves something only once
    // the screen is known to hold a chart.
    EXPECT_GT(countInk(*screen), 1000) << "a chart, not an empty page";
    EXPECT_TRUE(*printed == *screen);

    const ProcessResult text = runCommand("pdftotext " + pdf + " -");
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    for (const std::string part : {"CAELOMAP 8911", "RA=11h 9' DEC= 50\u00B041'", "width 120\u00B0",
                                   "magnitude limit 6.0", "UMA", "printed 20"})
        EXPECT_TRUE(contains(text.out, part)) << part << " in " << text.out;
    EXPECT_TRUE(chart.leftovers(chart.path()).empty());
}

TEST(PrintToFile, APclFileStillGetsTheExactPclJob) {
    const ChartFolder chart;
    struct Case {
        const char* options;
        const char* file;
    };
    // The first case names no format and gets PCL for a .pcl file; the second shows that
    // --print-format outweighs a .pdf ending.
    const Case cases[] = {{"--print-to job.pcl", "job.pcl"},
                          {"--print-to chart.pdf --print-format pcl", "chart.pdf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const ProcessResult run =
            chart.run(kPrintTheFirstChart, std::string(c.options) + " --screenshot after.png");
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const auto screen = readGreyPng(chart / "after.png", false);
        ASSERT_TRUE(screen);
        const std::string job = readWholeFile(chart / c.file);
        // 18 bytes of opening commands (6 + 7 + 5), 350 rows of 86 bytes = 30100, and 5 closing
        // bytes with the form feed make 30123. Asserting the size first keeps a job of the wrong
        // length from reaching the 30 KB comparison.
        ASSERT_EQ(job.size(), 30123u);
        EXPECT_EQ(job, std::string("\x1b&a10L\x1b*t150R\x1b*r1A") + pclRows(*screen) + "\x1b*rB\f");
        fs::remove(chart / c.file);
    }
}

// The file is called job.out so that its ending names neither format and the result depends on the
// variable and the option. The middle case sets them against each other, and the option wins.
TEST(PrintToFile, TheVariableChoosesTheFormatUnlessTheOptionDoes) {
    const ChartFolder chart;
    struct Case {
        const char* variable;
        const char* options;
        const char* starts;
    };
    // clang-format off
    const Case cases[] = {
        {"CAELOMAP_PRINT_FORMAT=pdf", "--print-to job.out", "%PDF-"},
        {"CAELOMAP_PRINT_FORMAT=pcl", "--print-to job.out --print-format pdf", "%PDF-"},
        {"CAELOMAP_PRINT_FORMAT=pcl", "--print-to job.out", "\x1b&a10L"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + c.options);
        // The first two cases expect the same opening bytes, so a file left by one could pass for
        // the output of the next.
        fs::remove(chart / "job.out");
        const ProcessResult run = chart.run(kPrintTheFirstChart, c.options, c.variable);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(readWholeFile(chart / "job.out").starts_with(c.starts));
    }
    // A value outside the three known ones is refused with status 2, apart from the status 1 of an
    // output that could not be written.
    const ProcessResult refused = chart.run("", "", "CAELOMAP_PRINT_FORMAT=postscript");
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_TRUE(contains(refused.err, "CAELOMAP_PRINT_FORMAT must be auto, pcl or pdf"))
        << refused.err;
}

// A path that a print job or an output cannot be written to.
struct Unwritable {
    const char* what;
    const char* name;  // in the chart folder
    // The system's own wording for the error, ENOENT for a missing folder and EISDIR for a name
    // that is a folder. It must follow the path directly in the message on stderr.
    const char* reason;
};

const Unwritable kUnwritable[] = {
    {"a missing folder", "missing/job.pcl", "No such file or directory"},
    {"a folder at the name", "folder", "Is a directory"},
    {"a missing folder, PDF", "missing/chart.pdf", "No such file or directory"},
};

TEST(PrintToFile, AFileThatCannotBeWrittenEndsTheRunWithStatus1AndItsNameOnStderr) {
    const ChartFolder chart;
    // Made before the runs so that the second entry of kUnwritable meets a real folder; "missing"
    // is never created.
    fs::create_directory(chart / "folder");
    for (const Unwritable& c : kUnwritable) {
        SCOPED_TRACE(c.what);
        // The run goes on after the failure to the end of its keys.
        const ProcessResult run =
            chart.run(std::string(kPrintTheFirstChart) + " idle 5",
                      std::string("--print-to ") + c.name + " --text screen.txt");
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(
            contains(run.err, std::string("caelomap: cannot write ") + c.name + ": " + c.reason))
            << run.err;
        const std::vector<std::string> lines = linesOf(readWholeFile(chart / "screen.txt"));
        ASSERT_EQ(lines.size(), 87u);
        EXPECT_TRUE(lines[42].starts_with("Cannot write the print file")) << lines[42];
        EXPECT_TRUE(lines[86].starts_with("CCCCCC.CCCCC.CCC.CCCCC.CCCC")) << lines[86];
        EXPECT_TRUE(chart.leftovers(chart.path()).empty());
    }
    // The leftovers check above looks at the chart folder; this one makes sure that nothing was
    // put inside the folder standing at the print file's name.
    EXPECT_TRUE(fs::is_empty(chart / "folder"));
}

// A small tmpfs mounted for the test, filled up but for a few bytes.
class FullFilesystem {
public:
    // The order matters. The mount comes first, or it would hide the old files; they are written
    // next, while there is room; the filler comes last. If the mount is refused, nothing is
    // written and mounted stays false, which the test must check before using the folder.
    FullFilesystem() {
        const std::string where = shellQuote(mountPoint.path().string());
        mounted = runCommand("mount -t tmpfs -o size=64k caelomap-test " + where).exitStatus == 0;
        if (!mounted) return;
        mountPoint.write("job.pcl", "old print jobs");
        mountPoint.write("state.json", "old state");
        mountPoint.write("screen.txt", "old text");
        mountPoint.write("shot.png", "old picture");
        // The filler takes what is left (dd stops with an error at the end).
        runCommand("dd if=/dev/zero of=" + shellQuote((mountPoint.path() / "filler").string()) +
                   " bs=1k 2>/dev/null");
    }
    // The destructor's body runs before mountPoint is destroyed, so the folder is unmounted by
    // then. MNT_DETACH takes the mount away at once even if something still has a file open on it.
    ~FullFilesystem() {
        if (mounted) ::umount2(mountPoint.path().c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    FullFilesystem(const FullFilesystem&) = delete;
    FullFilesystem& operator=(const FullFilesystem&) = delete;

    TempFolder mountPoint;
    bool mounted = false;
};

TEST(PrintToFile, AFullFilesystemLeavesTheOldFilesAsTheyWereAndEndsWithStatus1) {
    const FullFilesystem full;
    if (!full.mounted)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root or CAP_SYS_ADMIN); "
                        "the full-disk case did not run";
    // The chart folder lies outside the full filesystem, so the program starts and draws as usual
    // and meets the lack of space only in its four outputs.
    const ChartFolder chart;
    const fs::path disk = full.mountPoint.path();
    const auto in = [&](const char* name) { return shellQuote((disk / name).string()); };
    const ProcessResult run = chart.run(
        kPrintTheFirstChart, "--print-to " + in("job.pcl") + " --state " + in("state.json") +
                                 " --text " + in("screen.txt") + " --screenshot " + in("shot.png"));
    EXPECT_EQ(run.exitStatus, 1);
    // Each output must be reported by name, so a failure in one may not stop the program from
    // trying the others.
    for (const char* name : {"job.pcl", "state.json", "screen.txt", "shot.png"})
        EXPECT_TRUE(contains(
            run.err, "cannot write " + (disk / name).string() + ": No space left on device"))
            << name << ": " << run.err;
    // The old contents must survive in full: opening the old file for writing would already have
    // emptied it before the lack of space showed.
    EXPECT_EQ(readWholeFile(disk / "job.pcl"), "old print jobs");
    EXPECT_EQ(readWholeFile(disk / "state.json"), "old state");
    EXPECT_EQ(readWholeFile(disk / "screen.txt"), "old text");
    EXPECT_EQ(readWholeFile(disk / "shot.png"), "old picture");
    EXPECT_TRUE(chart.leftovers(disk).empty());
}

TEST(Outputs, ReplaceOldFilesWithNoTemporaryLeftAndGoStraightIntoADevice) {
    const ChartFolder chart;
    for (const char* name : {"shot.png", "screen.txt", "state.json"})
        std::ofstream(chart / name) << "old contents";
    ProcessResult run = chart.run("", "--screenshot shot.png --text screen.txt --state state.json");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(readWholeFile(chart / "shot.png").starts_with("\x89PNG"));
    EXPECT_TRUE(contains(readWholeFile(chart / "screen.txt"), "CAELOMAP"));
    EXPECT_TRUE(readWholeFile(chart / "state.json").starts_with("{"));
    EXPECT_TRUE(chart.leftovers(chart.path()).empty());
    // Written to a device, an output goes straight in: /dev/null stays a device.
    run = chart.run("", "--text /dev/null --state /dev/null");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A stand-in lp that never exits, first on PATH; it notes its process id.
class StalledLp {
public:
    fs::path pidFile() const { return folder.path() / "lp.pid"; }

private:
    // Must be declared before lp: members are initialised in this order, and lp's script is built
    // from pidFile(), which reads folder.
    TempFolder folder;
    // The script notes its own process id, then reads all its input so that the program can hand
    // over the whole job and is left waiting for the exit alone. exec keeps the same process id
    // for the sleep, so the noted id is that of the process that stalls.
    testing::StandInLp lp{"echo $$ > " + shellQuote(pidFile().string()) +
                          "\ncat > /dev/null\nexec sleep 1000\n"};
};

TEST(PrintToLp, AnLpThatNeverExitsIsGivenUpAfterTheTimeLimit) {
    const ChartFolder chart;
    const StalledLp lp;
    const auto start = Clock::now();
    const ProcessResult run = chart.run(std::string(kPrintTheFirstChart) + " idle 5",
                                        "--print-timeout 0.5 --text screen.txt --state state.json");
    const auto took = Clock::now() - start;
    // An lp that fails leaves the exit status at 0, unlike a print file that cannot be written.
    // The bound of 10 s is loose for slow machines but far below the 1000 s sleep.
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_LT(took, std::chrono::seconds(10));
    const std::vector<std::string> lines = linesOf(readWholeFile(chart / "screen.txt"));
    ASSERT_EQ(lines.size(), 87u);
    EXPECT_TRUE(lines[42].starts_with("Printer not available")) << lines[42];
    EXPECT_TRUE(contains(run.err, "caelomap: lp did not finish within 0.5 s\n")) << run.err;
    // In colour 12 (C), and with its one beep besides start-up's.
    EXPECT_TRUE(lines[86].starts_with("CCCCCCC.CCC.CCCCCCCCC")) << lines[86];
    EXPECT_TRUE(contains(readWholeFile(chart / "state.json"), "\"beeps\": 2"));
    EXPECT_TRUE(chart.leftovers(chart.path()).empty()) << "CAELOMAP.T1$ and T2$ removed";
    // stoi stops at the newline that echo wrote after the number.
    const pid_t pid = std::stoi(readWholeFile(lp.pidFile()));
    // Signal 0 sends nothing and just asks whether the process exists. A process that was killed
    // but not yet waited for still answers 0, so this also requires that the program collected it.
    EXPECT_NE(::kill(pid, 0), 0) << "the stalled lp was stopped";
}

}  // namespace
}  // namespace caelomap

namespace caelomap {
namespace {

// A CUPS scheduler of the test's own: its configuration, spool, logs and
// socket in a temporary folder, nothing of the machine's CUPS used. Its raw
// queue delivers to a listener on a local port; its PDF queue is cups-pdf.
class PrivateScheduler {
public:
    // Does not throw when something is missing: each early return leaves running false and the
    // reason in why, for the test to skip with. running is set last, once the scheduler has
    // answered.
    PrivateScheduler() {
        for (const char* tool : {"cupsd", "lpadmin", "lpstat", "python3", "pdfimages"})
            if (runCommand(std::string("command -v ") + tool).exitStatus != 0) {
                why = std::string(tool) + " is not installed";
                return;
            }
        if (!fs::exists("/usr/lib/cups/backend/cups-pdf") ||
            !fs::exists("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")) {
            why = "printer-driver-cups-pdf is not installed";
            return;
        }
        // The backends run as another user: the folders must be open to them.
        fs::permissions(root.path(), fs::perms(0755));
        for (const char* folder : {"conf", "spool", "spool/tmp", "cache", "state", "logs", "out"})
            fs::create_directories(root.path() / folder);
        // Writable by every user, with the sticky bit so that they cannot remove each other's
        // files, as for /tmp.
        fs::permissions(root.path() / "spool/tmp", fs::perms(01777));
        writeConfiguration();
        const std::string r = root.path().string();
        // The shell puts cupsd in the background and stores its process id, which the destructor
        // needs to stop it. -f keeps cupsd from detaching itself, so that id stays the right one.
        // Its output goes to a log that is quoted in why if the start fails.
        runCommand("cupsd -f -c " + shellQuote(r + "/conf/cupsd.conf") + " -s " +
                   shellQuote(r + "/conf/cups-files.conf") + " >" + shellQuote(r + "/logs/out") +
                   " 2>&1 & echo $! > " + shellQuote(r + "/cupsd.pid"));
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!fs::exists(socket()) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The socket's appearance shows that cupsd has begun to listen; lpstat -r then has to get
        // an answer through it.
        if (!fs::exists(socket()) || lp("lpstat -r").exitStatus != 0) {
            why = "cupsd did not start: " + readWholeFile(root.path() / "logs/out") +
                  readWholeFile(root.path() / "logs/error_log");
            return;
        }
        running = true;
    }
    ~PrivateScheduler() {
        for (const char* pidFile : {"cupsd.pid", "listener.pid"}) {
            const std::string pid = readWholeFile(root.path() / pidFile);
            // No id means nothing to stop: the constructor may have returned before starting
            // cupsd, and the listener is started by addRawQueue alone.
            if (!pid.empty()) ::kill(std::stoi(pid), SIGTERM);
        }
        // What cups-pdf made outside the folder (a folder only when empty).
        std::error_code ignored;
        // fs::remove does not delete a folder that still has files in it, and the error is
        // dropped, so a PDF folder that gained other files in the meantime stays.
        for (const fs::path& file : pdfOutputs) fs::remove(file, ignored);
    }
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    fs::path socket() const { return root.path() / "cups.sock"; }
    // Settings for a run of the program: CUPS_SERVER as an absolute path makes the CUPS client use
    // that socket, and PRINTER names the queue to print to.
    std::string environment(const char* printer) const {
        return "CUPS_SERVER=" + shellQuote(socket().string()) + " PRINTER=" + printer;
    }
    // Runs any CUPS command line, not just lp, against this scheduler instead of the machine's.
    ProcessResult lp(const std::string& command) const {
        return runCommand("CUPS_SERVER=" + shellQuote(socket().string()) + " " + command);
    }
    // A raw queue whose jobs a listener on a local port writes to `received`.
    bool addRawQueue(const fs::path& received) {
        const fs::path port = root.path() / "port";
        const std::string r = root.path().string();
        // Binding to port 0 lets the system pick a free port. The script writes the number after
        // listen, so once it can be read a connection will be accepted. It takes a single
        // connection and then ends, so the queue serves one job per call. The stream is closed at
        // the end of this statement, before python3 reads the script.
        std::ofstream(root.path() / "listen.py")
            << "import socket, sys\n"
               "s = socket.socket()\n"
               "s.bind(('127.0.0.1', 0))\n"
               "s.listen(1)\n"
               "open(sys.argv[1], 'w').write(str(s.getsockname()[1]))\n"
               "c, _ = s.accept()\n"
               "with open(sys.argv[2], 'wb') as out:\n"
               "    while True:\n"
               "        b = c.recv(65536)\n"
               "        if not b: break\n"
               "        out.write(b)\n";
        runCommand("python3 " + shellQuote(r + "/listen.py") + " " + shellQuote(r + "/port.tmp") +
                   " " + shellQuote(received.string()) + " & echo $! > " +
                   shellQuote(r + "/listener.pid"));
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // The file exists for a moment before the number is in it, so the wait is for contents,
        // not for the file.
        while (readWholeFile(root.path() / "port.tmp").empty() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string portNumber = readWholeFile(root.path() / "port.tmp");
        // No driver is named, so CUPS passes the job on unchanged. -E after -p enables the queue
        // and lets it accept jobs.
        return !portNumber.empty() &&
               lp("lpadmin -p raw -E -v socket://127.0.0.1:" + portNumber).exitStatus == 0;
    }
    bool addPdfQueue() const {
        return lp("lpadmin -p pdf -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")
                   .exitStatus == 0;
    }
    // Waits until no job is left to do.
    bool jobsDone() const {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            if (lp("lpstat -o").out.empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The documents the scheduler received, as kept in its spool (d*-001).
    std::vector<fs::path> spooledDocuments() const {
        // Relies on PreserveJobFiles in the configuration, without which finished jobs' documents
        // would be deleted. The d prefix leaves out the control files (c...) and the tmp folder.
        // The names carry zero-padded job numbers, so sorting them gives the order of printing.
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(root.path() / "spool"))
            if (entry.path().filename().string().starts_with("d")) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    TempFolder root;
    bool running = false;
    std::string why;
    std::vector<fs::path> pdfOutputs;  // removed in this order at the end

private:
    void writeConfiguration() const {
        const std::string r = root.path().string();
        // Listening on the socket alone avoids a clash with a scheduler on the usual port. No
        // authentication and an open policy let lpadmin add queues without a password prompt.
        std::ofstream(root.path() / "conf/cupsd.conf")
            << "Listen " << socket().string() << "\n"
            << "LogLevel warn\nBrowsing No\nWebInterface No\nPreserveJobFiles Yes\n"
               "DefaultAuthType None\n"
               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
               "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
               "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
        // Everything cupsd writes is directed below the temporary folder; its helper programs and
        // data are the installed ones.
        std::ofstream(root.path() / "conf/cups-files.conf")
            << "ServerRoot " << r << "/conf\nRequestRoot " << r << "/spool\nTempDir " << r
            << "/spool/tmp\nCacheDir " << r << "/cache\nStateDir " << r << "/state\nAccessLog " << r
            << "/logs/access_log\nErrorLog " << r << "/logs/error_log\nPageLog " << r
            << "/logs/page_log\n"
            << "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nSystemGroup root\n";
    }
};

TEST(PrintThroughCups, TheRawQueueGetsThePclJobAndThePdfQueueAPdfOfTheScreen) {
    PrivateScheduler cups;
    if (!cups.running) GTEST_SKIP() << "no CUPS scheduler of the test's own: " << cups.why;
    const ChartFolder chart;
    const fs::path received = cups.root.path() / "out" / "raw.bin";
    ASSERT_TRUE(cups.addRawQueue(received)) << readWholeFile(cups.root.path() / "logs/error_log");
    ASSERT_TRUE(cups.addPdfQueue()) << readWholeFile(cups.root.path() / "logs/error_log");

    // The raw queue: the PCL job byte for byte, and its form feed.
    ProcessResult run = chart.run(kPrintTheFirstChart, "--screenshot raw.png --text raw.txt",
                                  cups.environment("raw"));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_TRUE(cups.jobsDone());
    const auto rawScreen = readGreyPng(chart / "raw.png", false);
    ASSERT_TRUE(rawScreen);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // A job is done for CUPS once its backend has sent it, while the listener may still be
    // writing, so the test waits for the full 30123 bytes.
    while (readWholeFile(received).size() < 30123 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readWholeFile(received),
              std::string("\x1b&a10L\x1b*t150R\x1b*r1A") + pclRows(*rawScreen) + "\x1b*rB\f");

    // The PDF queue: a PDF, whose one picture is the screen's, black on white.
    // cups-pdf writes into the job owner's home folder; what it makes there
    // goes when the test ends.
    const std::string home = runCommand("getent passwd $(id -un) | cut -d: -f6").out;
    const fs::path pdfFolder = fs::path(home.substr(0, home.find('\n'))) / "PDF";
    // Noted before the print, so that an assertion ending the test early still leads to the
    // clean-up. The folder is listed only if it was not there already, and the file goes in front
    // of it because the folder must be empty to be removed.
    if (!fs::exists(pdfFolder)) cups.pdfOutputs.push_back(pdfFolder);
    cups.pdfOutputs.insert(cups.pdfOutputs.begin(), pdfFolder / "stdin-job_2.pdf");
    run = chart.run(kPrintTheFirstChart, "--screenshot pdf.png", cups.environment("pdf"));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_TRUE(cups.jobsDone());
    const auto documents = cups.spooledDocuments();
    ASSERT_EQ(documents.size(), 2u);
    // The spooled document is what the program handed over, before cups-pdf made its own file from
    // it.
    EXPECT_TRUE(readWholeFile(documents[1]).starts_with("%PDF-"));
    ASSERT_EQ(runCommand("pdfimages -png " + shellQuote(documents[1].string()) + " " +
                         shellQuote((chart / "spooled").string()))
                  .exitStatus,
              0);
    const auto printed = readGreyPng(chart / "spooled-000.png", true);
    const auto pdfScreen = readGreyPng(chart / "pdf.png", false);
    ASSERT_TRUE(printed && pdfScreen);
    EXPECT_TRUE(*printed == *pdfScreen);
    // And cups-pdf finished the job.
    const ProcessResult completed = cups.lp("lpstat -W completed -o pdf");
    EXPECT_TRUE(contains(completed.out, "pdf-2")) << completed.out;
    EXPECT_TRUE(chart.leftovers(chart.path()).empty());
}

}  // namespace
}  // namespace caelomap

namespace caelomap {
namespace {

// The libraries mapped into the program while lp runs, as lp's stand-in
// reads them from its parent.
std::string librariesDuringTransfer(const ChartFolder& chart, const std::string& format) {
    const TempFolder capture;
    const fs::path maps = capture.path() / "maps";
    // $PPID is the process that started the script, here the program itself. Its map is read
    // before the input is drained, so the program is still in the middle of the transfer. Draining
    // the input afterwards lets it finish and exit with 0.
    const testing::StandInLp lp("cat /proc/$PPID/maps > " + shellQuote(maps.string()) +
                                "\ncat > /dev/null\n");
    const ProcessResult run = chart.run(kPrintTheFirstChart, "--print-format " + format);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return readWholeFile(maps);
}

TEST(PrintModule, IsLoadedOnlyWhenAJobNeedsIt) {
    const ChartFolder chart;
    const std::string pcl = librariesDuringTransfer(chart, "pcl");
    // The checks below look for names that must be absent and would pass on an empty text, so the
    // program's own name has to be found first.
    ASSERT_TRUE(contains(pcl, "caelomap")) << "the maps were read";
    for (const char* library : {"libcaelomap_print", "libcairo", "libcups"})
        EXPECT_FALSE(contains(pcl, library)) << library << " with the PCL job";
    // A new process, so nothing loaded in the PCL run carries over. Finding the same three names
    // here also shows that they are spelt as the map lists them.
    const std::string pdf = librariesDuringTransfer(chart, "pdf");
    for (const char* library : {"libcaelomap_print", "libcairo", "libcups"})
        EXPECT_TRUE(contains(pdf, library)) << library << " with a PDF";
}

}  // namespace
}  // namespace caelomap
