// The printer ports: the job through a stand-in `lp` found on PATH (raw PCL,
// or a PDF for the print system to convert), within its time limit and
// stopped when the window closes or SIGTERM comes; and the file the jobs are
// written to, whole or not at all.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include "headless_harness.h"
#include "platform/machine/display_backend.h"
#include "print/printers.h"
#include "process_runner.h"
#include "stand_in_lp.h"

namespace caelomap {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testing::contains;
using testing::readWholeFile;
using testing::StandInLp;

// Every byte value, twice, with NUL, line ends and the form feed among them.
std::string sampleJob() {
    // The 512 bytes hold form feeds and line ends of their own, so a printer that changes, splits
    // or stops at such a byte shows up in the whole-file comparisons below.
    std::string job;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b) job += static_cast<char>(b);
    return job;
}

// A picture of 350 rows of 80 bytes with a diagonal band.
std::vector<std::uint8_t> samplePicture() {
    std::vector<std::uint8_t> picture(80 * 350, 0);
    // The integer division turns row 0 to byte 0 and row 349 to 27920 / 350 = 79, so the band runs
    // corner to corner, stays inside its row and ends on index 27999, the last byte of the
    // picture.
    for (int y = 0; y < 350; ++y) picture[y * 80 + (y * 80 / 350)] = 0xF0;
    return picture;
}

const KeepAlive kNothingToKeepAlive = [] {};

// What pdfinfo says of a PDF file, with `options` (such as the pages to list).
testing::ProcessResult pdfInfo(const fs::path& pdf, const std::string& options = "") {
    // The options go in unquoted so that the shell splits "-f 1 -l 2" into four words; the path is
    // quoted to stay one word.
    return testing::runCommand("pdfinfo " + options + " " + testing::shellQuote(pdf.string()));
}

// Whether the process `pid` is gone (reaped, not even a zombie).
bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Googletest makes a new fixture for each test, so the tests share no folder, process id file or
// job bytes and can run in any order.
class Printers : public ::testing::Test {
protected:
    Printers() { work.write("job.pcl", sampleJob()); }
    fs::path file(const char* name) const { return work.path() / name; }
    // The job of the printer file `name`, as read back from it.
    PrintJob jobFrom(const char* name) const {
        const std::string text = readWholeFile(file(name));
        // The bytes live in the fixture rather than in this call, so they outlast the returned
        // job's use of them. A std::map keeps references to its entries valid when others are
        // added, so reading a second file leaves the first one's bytes in place; reading the same
        // name again refills its entry.
        std::vector<std::uint8_t>& bytes = readBack[name];
        bytes.assign(text.begin(), text.end());
        return {bytes, picture, "CAELOMAP 8911 \u00B7 test caption"};
    }
    PrintJob job() const { return jobFrom("job.pcl"); }
    // A stand-in lp that notes its process id, then runs `rest`.
    StandInLp lpNotingItsPid(const std::string& rest) const {
        // $$ is the shell's own id, and a script that ends in "exec sleep" keeps that id for the
        // sleep. The noted process is then the one really running when a test asks whether it is
        // gone.
        return StandInLp("echo $$ > '" + file("lp.pid").string() + "'\n" + rest);
    }
    // std::stoi stops at the newline that echo adds, but throws on empty text, so this is for use
    // once lp has written its id.
    pid_t lpPid() const { return std::stoi(readWholeFile(file("lp.pid"))); }

    testing::TempFolder work;
    std::vector<std::uint8_t> picture = samplePicture();
    // Mutable because jobFrom is const, yet has to store what it reads.
    mutable std::map<std::string, std::vector<std::uint8_t>> readBack;
};

TEST_F(Printers, TheSystemPrinterGivesLpThePclJobAndTheFormFeedAsOneRawJob) {
    const std::string capture = file("received").string();
    for (const PrintFormat format : {PrintFormat::Auto, PrintFormat::Pcl}) {
        SCOPED_TRACE(format == PrintFormat::Auto ? "auto, with no print system to ask" : "pcl");
        // The bar after each argument shows where it ends: "-o|raw|" can come only from two
        // separate arguments, where a single "-o raw" would give "-o raw|". The last line of the
        // script writes to both output streams of lp, and none of it may turn up in the printer's
        // own errors.
        StandInLp lp("printf '%s|' \"$@\" > '" + file("arguments").string() + "'\n" + "cat > '" +
                     capture + "'\necho chatter; echo noise >&2\n");
        std::ostringstream errors;
        SystemPrinter printer(format, kDefaultPrintTimeLimit, errors);
        const auto failure = printer.deliver(job(), kNothingToKeepAlive);
        EXPECT_FALSE(failure) << failure->reason;
        // 513 bytes are expected: the 512 of the job and one form feed, which is not in job.pcl
        // and so has to be added by the printer.
        EXPECT_EQ(readWholeFile(capture), sampleJob() + '\f');
        EXPECT_EQ(readWholeFile(file("arguments")), "-o|raw|");
        EXPECT_EQ(errors.str(), "");
    }
}

TEST_F(Printers, APdfGoesToLpWithoutRawForThePrintSystemToConvert) {
    const std::string capture = file("received").string();
    StandInLp lp("echo $# > '" + file("arguments").string() + "'\ncat > '" + capture + "'\n");
    SystemPrinter printer(PrintFormat::Pdf);
    const auto failure = printer.deliver(job(), kNothingToKeepAlive);
    ASSERT_FALSE(failure) << failure->reason;
    const std::string pdf = readWholeFile(capture);
    EXPECT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 16);
    // The end marker may be followed by a line end, so it is looked for within the last 16 bytes
    // instead of at the very end.
    EXPECT_TRUE(contains(pdf.substr(pdf.size() - 16), "%%EOF"));
    EXPECT_EQ(readWholeFile(file("arguments")), "0\n") << "no options at all";
}

TEST_F(Printers, TheSystemPrinterReportsAnLpThatFailsOrIsMissing) {
    struct Case {
        const char* what;
        // An empty optional stands for no lp on PATH, which differs from a script that runs and
        // fails.
        std::optional<std::string> script;
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"lp exits with an error after reading", std::string("cat > /dev/null\nexit 1\n"),
         "lp exited with status 1"},
        {"lp exits at once without reading", std::string("exit 3\n"), "lp exited with status 3"},
        {"lp is killed", std::string("kill -9 $$\n"), "lp was stopped by a signal"},
        {"no lp on PATH", std::nullopt, "cannot start lp"},
    };
    // clang-format on
    // A job larger than a pipe holds: an lp that stops reading makes the
    // writes fail, which must not end the program.
    work.write("large.pcl", std::string(1 << 20, '\x55'));
    // The small job fits in the pipe even when lp reads nothing, so there the failure shows in how
    // lp ended. With the large one the writes fail as well, and the reason must still name lp's
    // exit status or signal instead of the broken pipe.
    for (const Case& c : cases) {
        for (const char* name : {"job.pcl", "large.pcl"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + name);
            StandInLp lp(c.script);
            std::ostringstream errors;
            SystemPrinter printer(PrintFormat::Pcl, kDefaultPrintTimeLimit, errors);
            const auto failure = printer.deliver(jobFrom(name), kNothingToKeepAlive);
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->statusText, "Printer not available");
            EXPECT_TRUE(contains(failure->reason, c.reason)) << failure->reason;
            // The whole stream is compared, so the failure is reported once, in one line, with the
            // same reason that the caller gets.
            EXPECT_EQ(errors.str(), "caelomap: " + failure->reason + "\n");
        }
    }
}

TEST_F(Printers, ATransferThatNeverEndsIsStoppedAtItsTimeLimit) {
    struct Case {
        const char* what;
        const char* script;
    };
    // clang-format off
    const Case cases[] = {
        {"lp takes the job and never exits", "cat > /dev/null\nexec sleep 1000\n"},
        {"lp never reads", "exec sleep 1000\n"},
    };
    // clang-format on
    work.write("large.pcl", std::string(1 << 20, '\x55'));  // more than the pipe holds
    // The two scripts hold the transfer at different points: the first after the whole job is
    // written, while waiting for lp to exit, and the second in the middle of writing, with the
    // pipe full. The limit has to cover both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lp = lpNotingItsPid(c.script);
        std::ostringstream errors;
        SystemPrinter printer(PrintFormat::Pcl, milliseconds(300), errors);
        int keptAlive = 0;
        const auto start = Clock::now();
        const auto failure = printer.deliver(jobFrom("large.pcl"), [&] { ++keptAlive; });
        const auto took = Clock::now() - start;
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->statusText, "Printer not available");
        EXPECT_TRUE(contains(failure->reason, "did not finish within 0.3 s")) << failure->reason;
        EXPECT_EQ(errors.str(), "caelomap: lp did not finish within 0.3 s\n");
        // The lower bound shows that lp got its full time, and the upper one leaves 1.2 s for a
        // slow machine while staying far below the 1000 s of the sleep.
        EXPECT_GE(took, milliseconds(300));
        EXPECT_LT(took, milliseconds(1500));
        // Six calls or more within about 300 ms mean that the transfer waits in short steps, not
        // in one long sleep up to the limit.
        EXPECT_GT(keptAlive, 5) << "the window is kept alive all along";
        // A signal 0 still reaches a zombie, so this holds only if lp was waited for after it was
        // stopped.
        EXPECT_TRUE(processGone(lpPid())) << "lp is stopped and reaped";
    }
}

TEST_F(Printers, AnLpThatEndsWithinTheLastStepIsNotATimeout) {
    // lp takes the job, then waits for "go"; the keep-alive gives it, waits
    // until lp has exited (not reaping it) and then past the time limit, so
    // the transfer next finds the limit passed and an lp that ended with 0.
    const auto quoted = [&](const char* name) { return "'" + file(name).string() + "'"; };
    // The id is written under another name and then moved, so "fed" appears with its content
    // complete. Written directly, it could be seen while still empty, and std::stoi would throw.
    // Since cat comes first, "fed" also means that lp has read the job to its end.
    StandInLp lp("cat > /dev/null\necho $$ > " + quoted("fed.tmp") + "\nmv " + quoted("fed.tmp") +
                 " " + quoted("fed") + "\nwhile [ ! -e " + quoted("go") +
                 " ]; do sleep 0.01; done\n");
    const milliseconds limit(1000);
    std::optional<Clock::time_point> firstCall;  // the limit runs from before it
    std::optional<pid_t> released;
    const KeepAlive keepAlive = [&] {
        if (!firstCall) firstCall = Clock::now();
        // The steps below run once, at the first call that finds "fed"; calls before and after it
        // return at once.
        if (released || !fs::exists(file("fed"))) return;
        released = std::stoi(readWholeFile(file("fed")));
        work.write("go", "");
        siginfo_t info{};
        // WNOWAIT leaves the ended lp as a zombie, so its exit status is still there for deliver
        // to collect. A plain wait here would take it away. The loop repeats only when a signal
        // interrupts the wait.
        while (::waitid(P_PID, *released, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {}
        // The limit began before the first call, so one full limit after that call it has surely
        // passed, however long lp took to exit.
        std::this_thread::sleep_until(*firstCall + limit);
    };
    std::ostringstream errors;
    SystemPrinter printer(PrintFormat::Pcl, limit, errors);
    const auto failure = printer.deliver(job(), keepAlive);
    // Checked first because a job not taken in time would end in a real timeout, and because the
    // id is needed below.
    ASSERT_TRUE(released) << "lp did not take the job within the limit";
    EXPECT_FALSE(failure) << failure->reason;
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(processGone(*released)) << "lp is reaped";
}

TEST_F(Printers, AClosedWindowOrSigtermStopsTheTransferAtOnce) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*onFifthCall)();
    };
    // clang-format off
    const Case cases[] = {
        {"the window is closed", [] { throw SessionEnded{}; }},
        {"SIGTERM arrives", [] { std::raise(SIGTERM); }},
    };
    // clang-format on
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lp = lpNotingItsPid("cat > /dev/null\nexec sleep 1000\n");
        SystemPrinter printer(PrintFormat::Pcl);  // the 30 s default limit
        int calls = 0;
        const auto start = Clock::now();
        EXPECT_THROW(printer.deliver(job(),
                                     [&] {
                                         // On the fifth call the transfer is already under way.
                                         // std::raise returns after the signal has been handled,
                                         // and SIGTERM's default action would end the test
                                         // program, so the second case also needs a handler in
                                         // place during the transfer.
                                         if (++calls == 5) c.onFifthCall();
                                     }),
                     SessionEnded);
        // Far below the 30 s limit, so the stop cannot be a timeout.
        EXPECT_LT(Clock::now() - start, milliseconds(1000));
        EXPECT_TRUE(processGone(lpPid()));
    }
    // SIGTERM is handled as before the transfers again.
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(Printers, TheFilePrinterAppendsEachPclJobWithItsFormFeed) {
    std::ostringstream errors;
    FilePrinter printer(file("printer.out"), PrintFormat::Auto, errors);
    EXPECT_FALSE(printer.deliver(job(), kNothingToKeepAlive));
    EXPECT_FALSE(printer.deliver(job(), kNothingToKeepAlive));
    EXPECT_EQ(readWholeFile(file("printer.out")), sampleJob() + '\f' + sampleJob() + '\f');
    EXPECT_FALSE(printer.outputFailed());
    EXPECT_EQ(errors.str(), "");
    // Only the file's own name chooses: "printer.pdf.out" is still PCL.
    FilePrinter named(file("printer.pdf.out"), PrintFormat::Auto, errors);
    EXPECT_FALSE(named.deliver(job(), kNothingToKeepAlive));
    EXPECT_EQ(readWholeFile(file("printer.pdf.out")), sampleJob() + '\f');
}

TEST_F(Printers, TheFilePrinterKeepsTheFilesPermissions) {
    // The old text must stay in front of the job, since a PCL file is added to and not replaced.
    work.write("printer.out", "old ");
    // 0604 differs from the 0644 that a new file gets under the common umask 022, so a file made
    // anew without its old mode would be noticed.
    fs::permissions(file("printer.out"), fs::perms(0604));
    FilePrinter printer(file("printer.out"));
    EXPECT_FALSE(printer.deliver(job(), kNothingToKeepAlive));
    EXPECT_EQ(readWholeFile(file("printer.out")), "old " + sampleJob() + '\f');
    EXPECT_EQ(fs::status(file("printer.out")).permissions(), fs::perms(0604));
}

TEST_F(Printers, AFileThatCannotBeWrittenIsReportedWithItsNameAndLeftAsItWas) {
    fs::create_directory(file("a folder"));
    struct Case {
        const char* what;
        fs::path target;
        const char* reason;
    };
    const Case cases[] = {
        {"a missing folder", file("missing folder") / "printer.out", "No such file or directory"},
        {"a folder at the name", file("a folder"), "Is a directory"},
    };
    for (const Case& c : cases) {
        // Both formats are tried because PCL is appended while a PDF replaces the file, yet both
        // must fail with the same status text.
        for (const PrintFormat format : {PrintFormat::Pcl, PrintFormat::Pdf}) {
            SCOPED_TRACE(std::string(c.what) + (format == PrintFormat::Pdf ? ", PDF" : ", PCL"));
            std::ostringstream errors;
            FilePrinter printer(c.target, format, errors);
            const auto failure = printer.deliver(job(), kNothingToKeepAlive);
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->statusText, "Cannot write the print file");
            EXPECT_TRUE(printer.outputFailed());
            EXPECT_TRUE(contains(errors.str(), "caelomap: cannot write " + c.target.string()))
                << errors.str();
            EXPECT_TRUE(contains(errors.str(), c.reason)) << errors.str();
        }
    }
    EXPECT_TRUE(fs::is_empty(file("a folder"))) << "nothing left in the folder";
}

TEST_F(Printers, APdfFileHoldsOnePageForEachJobOfTheRun) {
    work.write("chart.pdf", "an old file, replaced");
    std::ostringstream errors;
    FilePrinter printer(file("chart.pdf"), PrintFormat::Auto, errors);
    testing::NoPrintSystem noPrintSystem;
    // The same printer takes both jobs, and the count goes from 1 to 2. The old text at the file's
    // name is not kept, unlike with PCL.
    for (int pages = 1; pages <= 2; ++pages) {
        SCOPED_TRACE(pages);
        const auto failure = printer.deliver(job(), kNothingToKeepAlive);
        ASSERT_FALSE(failure) << failure->reason;
        const testing::ProcessResult info = pdfInfo(file("chart.pdf"));
        ASSERT_EQ(info.exitStatus, 0) << info.err;
        EXPECT_TRUE(contains(info.out, "Pages:           " + std::to_string(pages) + "\n"))
            << info.out;
    }
    EXPECT_EQ(errors.str(), "");
    // An entry whose name starts with a dot would be a leftover temporary file; the iterator
    // itself skips "." and "..".
    for (const auto& entry : fs::directory_iterator(work.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "no temporary left";
}

TEST_F(Printers, APdfJobThatCannotBeWrittenLeavesNoPageInTheFile) {
    testing::NoPrintSystem noPrintSystem;
    std::ostringstream errors;
    FilePrinter printer(file("chart.pdf"), PrintFormat::Auto, errors);
    const auto jobCaptioned = [&](const char* caption) {
        // Only the caption differs between the jobs, so the text found in the PDF tells which of
        // them got a page.
        return PrintJob{jobFrom("job.pcl").pclJob, picture, caption};
    };
    const auto first = printer.deliver(jobCaptioned("first page"), kNothingToKeepAlive);
    ASSERT_FALSE(first) << first->reason;
    // A folder at the file's name, for the second job only.
    fs::remove(file("chart.pdf"));
    // A folder refuses to be replaced by a file even when the tests run as root, which removing
    // write permission would not ensure.
    fs::create_directory(file("chart.pdf"));
    const auto second = printer.deliver(jobCaptioned("refused page"), kNothingToKeepAlive);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->statusText, "Cannot write the print file");
    // fs::remove throws on a folder that is not empty, so this also fails if the refused job left
    // something inside. With the file gone, the first page can reach the final PDF only from what
    // the printer itself keeps between jobs.
    fs::remove(file("chart.pdf"));
    const auto third = printer.deliver(jobCaptioned("third page"), kNothingToKeepAlive);
    ASSERT_FALSE(third) << third->reason;

    const testing::ProcessResult info = pdfInfo(file("chart.pdf"));
    ASSERT_EQ(info.exitStatus, 0) << info.err;
    EXPECT_TRUE(contains(info.out, "Pages:           2\n")) << info.out;
    const testing::ProcessResult text =
        testing::runCommand("pdftotext " + testing::shellQuote(file("chart.pdf").string()) + " -");
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_TRUE(contains(text.out, "first page")) << text.out;
    EXPECT_TRUE(contains(text.out, "third page")) << text.out;
    EXPECT_FALSE(contains(text.out, "refused page")) << text.out;
}

TEST_F(Printers, EveryPageOfAPdfFileIsOnThePaperOfItsFirstJob) {
    testing::NoPrintSystem noPrintSystem;  // the locale chooses the paper
    struct Case {
        const char* first;  // the locale at the first job
        const char* then;   // and at the second
        const char* size;   // as pdfinfo gives it
    };
    // A point is 1/72 inch: Letter is 8.5 x 72 = 612 by 11 x 72 = 792, and A4 is 210 / 25.4 x 72 =
    // 595.276 by 297 / 25.4 x 72 = 841.89. Trying both orders shows that the first job decides,
    // and not one locale or the larger paper.
    const Case cases[] = {
        {"en_US.UTF-8", "de_DE.UTF-8", "612 x 792 pts"},
        {"de_DE.UTF-8", "en_US.UTF-8", "595.276 x 841.89 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Removing a file that does not exist is no error, as in the first round.
        fs::remove(file("chart.pdf"));
        std::ostringstream errors;
        FilePrinter printer(file("chart.pdf"), PrintFormat::Auto, errors);
        for (const char* locale : {c.first, c.then}) {
            // LC_ALL overrides the other locale variables, so the machine's own settings do not
            // matter. It is set anew for each job while the printer stays the same.
            const testing::ScopedVariable lcAll("LC_ALL", locale);
            const auto failure = printer.deliver(job(), kNothingToKeepAlive);
            ASSERT_FALSE(failure) << failure->reason;
        }
        // With a page range pdfinfo gives a size line for each page, so a second page on other
        // paper cannot hide behind the first.
        const testing::ProcessResult info = pdfInfo(file("chart.pdf"), "-f 1 -l 2");
        ASSERT_EQ(info.exitStatus, 0) << info.err;
        for (const char* page : {"1", "2"})
            EXPECT_TRUE(contains(info.out, std::string("Page    ") + page + " size:  " + c.size))
                << info.out;
    }
}

}  // namespace
}  // namespace caelomap
