// The built program's print jobs when things go wrong around them: a print
// server that never answers, signals in the middle of a job, a print module
// that cannot be loaded, lp's own reasons, two programs printing in one
// folder, and files and modules that others could have put in the way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "chart_folder.h"
#include "headless_harness.h"
#include "process_runner.h"
#include "stand_in_lp.h"

namespace caelomap {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;
using testing::ChartFolder;
using testing::contains;
using testing::ProcessResult;
using testing::readWholeFile;
using testing::runCommand;
using testing::shellQuote;
using testing::TempFolder;

constexpr const char* kPrintTheFirstChart = "idle 40 P idle 5";
// The print system's deadline, and room enough for a slow machine beside it.
constexpr seconds kPrintSystemDeadline{5};
// Added to the time bounds, and also the longest that a test waits for a process id, a connection
// or a file.
constexpr seconds kRoom{10};

// A newline at the very end adds no empty line, and empty text gives no lines. The counts of
// screen rows and of refused jobs rely on both.
std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The status row of a --text output.
std::string statusRowOf(const fs::path& text) {
    // The row is the 43rd of exactly 87. With any other number of lines the placeholder is
    // returned, so a failed check shows that the screen text was absent or incomplete.
    const std::vector<std::string> lines = linesOf(readWholeFile(text));
    return lines.size() == 87 ? lines[42] : "(no screen text)";
}

// A print server on a local port that takes connections and never answers.
class MuteServer {
public:
    // Nothing here ever calls accept. The kernel completes connections up to the backlog by
    // itself, so a client connects successfully and then waits for a reply that does not come.
    // Port 0 in the address lets the kernel pick a free port, which getsockname reads back.
    MuteServer() {
        // Close-on-exec keeps the programs started by the tests from inheriting the listening
        // socket.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(fd_, 64) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~MuteServer() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    MuteServer(const MuteServer&) = delete;
    MuteServer& operator=(const MuteServer&) = delete;

    // The port stays 0 unless bind, listen and getsockname all succeeded, so tests assert this
    // before they use the address.
    bool listening() const { return port_ != 0; }
    // A shell assignment to put in front of the command, so that only that run is pointed at this
    // server.
    std::string environment() const { return "CUPS_SERVER=127.0.0.1:" + std::to_string(port_); }
    // Whether a connection is waiting to be taken, within `limit`.
    bool calledWithin(seconds limit) const {
        // A listening socket becomes readable when a connection is pending. Polling leaves the
        // connection in the queue, so asking does not answer the client. A timeout or an error
        // counts as no call.
        pollfd waiting{fd_, POLLIN, 0};
        return ::poll(&waiting, 1, static_cast<int>(limit.count() * 1000)) == 1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The program run headless in the background, its process id noted, so that
// a test can signal it while it works.
class BackgroundRun {
public:
    // The run goes through a shell that writes down its own process id and then replaces itself
    // with the program by exec. The id survives exec, so the number in the file is the program's
    // and a signal sent to it reaches the program directly.
    BackgroundRun(const ChartFolder& chart, const std::string& keys, const std::string& options,
                  const std::string& environment)
        : pidFile_(chart / "program.pid") {
        // The path is quoted for the inner shell and the whole script again for the outer one. The
        // words that follow the script become $0 and $@, that is, the program and its arguments.
        const std::string noteAndRun =
            environment + " sh -c " +
            shellQuote("echo $$ > " + shellQuote(pidFile_.string()) + "; exec \"$0\" \"$@\"");
        // The strings are copied because the task can outlast the constructor. The chart folder is
        // captured by reference, so it must be declared before this object. The future of an async
        // task waits in its destructor, so leaving a test early still waits for the run to end.
        result_ = std::async(std::launch::async, [&chart, keys, options, noteAndRun] {
            return chart.run(keys, options, noteAndRun);
        });
    }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // The program's process id, once it has started; 0 when it did not.
    pid_t pid() const {
        const auto deadline = Clock::now() + kRoom;
        while (Clock::now() < deadline) {
            // The file can be seen while it is still empty or half written. The final newline
            // shows that the number is complete.
            const std::string text = readWholeFile(pidFile_);
            if (text.ends_with('\n')) return std::stoi(text);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }
    // Waits for the program to end. It can be called once, since get() empties the future.
    ProcessResult finish() { return result_.get(); }

private:
    fs::path pidFile_;
    std::future<ProcessResult> result_;
};

// The file is looked for once more after the loop, so one that appears just as time runs out still
// counts.
bool fileAppears(const fs::path& file, seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!fs::exists(file) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(file);
}

bool haveLp() { return runCommand("command -v lp").exitStatus == 0; }

// The server accepts the question and stays silent, so the program has to give up by itself. The
// bounds are 5 + 2 + 10 = 17 s for the job through lp and 5 + 10 = 15 s for the PDF file.
TEST(MutePrintServer, HoldsAPrintNoLongerThanTheDeadlineAndTheTimeLimit) {
    const MuteServer server;
    ASSERT_TRUE(server.listening());
    struct Case {
        const char* what;
        const char* options;
        seconds bound;
        const char* said;    // on standard error
        // An empty text accepts whatever the row says.
        const char* status;  // the status row begins with it
    };
    // clang-format off
    const Case cases[] = {
        {"P through lp, which waits on the server too", "--print-timeout 2",
         kPrintSystemDeadline + seconds(2) + kRoom, "the job goes on without its answer",
         "Printer not available"},
        {"--print-to a PDF, which only wants the paper", "--print-to chart.pdf",
         kPrintSystemDeadline + kRoom, "the paper is the locale's", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case without --print-to runs the machine's own lp, so it is left out where there is
        // none.
        if (!haveLp() && !contains(c.options, "--print-to")) continue;
        const ChartFolder chart;
        const auto start = Clock::now();
        const ProcessResult run =
            chart.run(kPrintTheFirstChart, std::string(c.options) + " --text screen.txt",
                      server.environment());
        EXPECT_LT(Clock::now() - start, c.bound);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(contains(run.err, "no answer within 5 s")) << run.err;
        EXPECT_TRUE(contains(run.err, c.said)) << run.err;
        EXPECT_TRUE(statusRowOf(chart / "screen.txt").starts_with(c.status))
            << statusRowOf(chart / "screen.txt");
        EXPECT_TRUE(ChartFolder::leftovers(chart.path()).empty());
    }
}

// Each case brings the program to a known waiting point, sends the signal there, and then checks
// that the run ended in good order: on time, with status 0, its outputs complete and its helpers
// gone.
TEST(SignalsDuringAPrint, EndTheRunWithTheOutputsWrittenAndNoTemporaryFileLeft) {
    const MuteServer server;
    ASSERT_TRUE(server.listening());
    struct Case {
        const char* what;
        int signal;
        bool duringTheQuery;  // else during the transfer to a stalled lp
    };
    const Case cases[] = {
        {"SIGTERM while the print system is asked", SIGTERM, true},
        {"SIGINT while the print system is asked", SIGINT, true},
        {"SIGTERM during lp", SIGTERM, false},
        {"SIGINT during lp", SIGINT, false},
        {"SIGHUP during lp", SIGHUP, false},
        {"SIGQUIT during lp", SIGQUIT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartFolder chart;
        const TempFolder lpFolder;
        const fs::path lpPid = lpFolder.path() / "lp.pid";
        // The script notes its id, swallows the job and then hangs. Because sleep is started with
        // exec it keeps the noted id, so the check at the end looks at the process that is really
        // stalled.
        const testing::StandInLp lp("echo $$ > " + shellQuote(lpPid.string()) +
                                    "\ncat > /dev/null\nexec sleep 1000\n");
        // For the lp cases the format is named outright, so the job does not depend on what the
        // destination is said to take.
        const std::string options = std::string(c.duringTheQuery ? "" : "--print-format pcl ") +
                                    "--text screen.txt --state state.json";
        const auto start = Clock::now();
        BackgroundRun run(chart, "idle 40 P idle 5", options,
                          c.duringTheQuery ? server.environment() : "");
        const pid_t pid = run.pid();
        // Fatal for a reason: kill with process id 0 would signal the test's own process group.
        ASSERT_NE(pid, 0);
        // Sending the signal before this point would test the start of the program and not the
        // wait that the case is about.
        if (c.duringTheQuery)
            ASSERT_TRUE(server.calledWithin(kRoom)) << "the print system was asked";
        else
            ASSERT_TRUE(fileAppears(lpPid, kRoom)) << "lp was started";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(pid, c.signal);
        const ProcessResult result = run.finish();
        EXPECT_LT(Clock::now() - start, kPrintSystemDeadline + kRoom);
        // A process killed by the signal would not exit with 0, so this shows that the program
        // handled it and ended by itself.
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_TRUE(ChartFolder::leftovers(chart.path()).empty()) << "CAELOMAP.T1$ and T2$ gone";
        EXPECT_EQ(linesOf(readWholeFile(chart / "screen.txt")).size(), 87u);
        EXPECT_TRUE(readWholeFile(chart / "state.json").starts_with("{"));
        if (!c.duringTheQuery) {
            // Signal 0 delivers nothing and only asks whether the process exists. One that has
            // ended but has not been waited for still exists, so this needs the stalled process to
            // be reaped as well as stopped.
            const pid_t stalled = std::stoi(readWholeFile(lpPid));
            EXPECT_NE(::kill(stalled, 0), 0) << "the stalled lp was stopped";
        }
    }
}

// The program copied into a folder of its own inside a shared folder that
// anyone can write to, with a print module planted beside it in the shared
// folder's lib/caelomap; no module in the configured install folder.
class CopiedProgram {
public:
    // The layout puts the module at ../lib/caelomap as seen from the program's folder. It is a
    // copy of the module built with the program, so its contents give no cause for refusal; what
    // differs is where it lies.
    CopiedProgram() {
        fs::permissions(shared.path(), fs::perms(0777));
        fs::create_directories(shared.path() / "copy");
        fs::copy_file(CAELOMAP_BINARY, program());
        const fs::path planted = shared.path() / "lib" / "caelomap";
        fs::create_directories(planted);
        fs::copy_file(fs::path(CAELOMAP_BINARY).parent_path() / "libcaelomap_print.so",
                      planted / "libcaelomap_print.so");
    }
    fs::path program() const { return shared.path() / "copy" / "caelomap"; }
    // Runs the copy in the chart folder.
    ProcessResult run(const ChartFolder& chart, const std::string& options) const {
        // The keys file is written first and the command changes into the chart folder, so
        // relative names in the options are found and created there.
        chart.write("keys", kPrintTheFirstChart);
        return runCommand("cd " + shellQuote(chart.path().string()) + " && " +
                          shellQuote(program().string()) + " --headless --keys keys " + options);
    }

private:
    TempFolder shared;
};

TEST(PrintModule, APlantedOrMissingModuleIsNotLoadedAndAPdfJobFailsLoudly) {
    // An installed module would be found in the configured folder, and the PDF jobs would then not
    // have to fail.
    if (fs::exists(fs::path(CAELOMAP_INSTALLED_MODULE_DIR) / "libcaelomap_print.so"))
        GTEST_SKIP() << "a print module is installed in " << CAELOMAP_INSTALLED_MODULE_DIR;
    const CopiedProgram copy;
    struct Case {
        const char* format;
        bool sent;
    };
    // A PCL job does not need the module and must go through even when it is missing. The other
    // two must send nothing.
    const Case cases[] = {{"pdf", false}, {"auto", false}, {"pcl", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const ChartFolder chart;
        const TempFolder lpFolder;
        const fs::path received = lpFolder.path() / "received";
        const testing::StandInLp lp("cat > " + shellQuote(received.string()) + "\n");
        const ProcessResult run =
            copy.run(chart, std::string("--print-format ") + c.format + " --text screen.txt");
        EXPECT_EQ(fs::exists(received), c.sent);
        if (c.sent) {
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            // The size of one complete PCL chart, the same figure that the two-program test
            // expects of its first job.
            EXPECT_EQ(readWholeFile(received).size(), 30123u);
            continue;
        }
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_TRUE(contains(run.err, "not loading")) << run.err;
        EXPECT_TRUE(contains(run.err, "caelomap: cannot print: print module missing: ")) << run.err;
        EXPECT_TRUE(
            statusRowOf(chart / "screen.txt").starts_with("Cannot print: print module missing"))
            << statusRowOf(chart / "screen.txt");
    }
}

TEST(PrintToLp, GivesLpsOwnReasonAndSaysWhereTheJobWent) {
    struct Case {
        const char* what;
        // Each script reads its input to the end before it answers, so the program can hand over
        // the whole job before lp exits.
        const char* script;
        // It is 0 in every row: a refusal by lp is reported on the status row and standard error,
        // but does not make the run fail.
        int exitStatus;
        const char* said;
        const char* status;  // nullptr: the status row as it was
    };
    // clang-format off
    const Case cases[] = {
        {"a missing queue",
         "cat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n", 0,
         "caelomap: lp exited with status 1: lp: The printer or class does not exist.\n",
         "Printer not available: the printer or class does not exist"},
        {"a queue rejecting jobs",
         "cat > /dev/null\necho 'lp: Destination \"caeloipp\" is not accepting jobs.' >&2\nexit 1\n",
         0, "caelomap: lp exited with status 1: lp: Destination \"caeloipp\" is not accepting jobs.\n",
         "Printer not available: destination \"caeloipp\" is not accept"},
        {"a job taken", "cat > /dev/null\necho 'request id is caeloipp-42 (0 file(s))'\n", 0,
         "caelomap: Printed to caeloipp, job 42\n", nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartFolder chart;
        const testing::StandInLp lp{std::string(c.script)};
        const ProcessResult run =
            chart.run(kPrintTheFirstChart, "--print-format pcl --text screen.txt");
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        // Compared whole, so any additional message fails the test.
        EXPECT_EQ(run.err, c.said);
        const std::string status = statusRowOf(chart / "screen.txt");
        if (c.status != nullptr)
            EXPECT_TRUE(status.starts_with(c.status)) << status;
        else
            EXPECT_FALSE(status.starts_with("Printer")) << status;
    }
}

TEST(PrintToFile, TheCaptionNamesTheChartPrintedNotTheCentreThatSMoved) {
    const ChartFolder chart;
    // The order of the keys matters: S comes before P, so the centre has already moved when the
    // print is made, while the page still shows the earlier plot.
    const ProcessResult run = chart.run("idle 40 S P", "--print-to chart.pdf --text screen.txt");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // S identified a star and moved the field centre to it without a plot.
    const std::string status = statusRowOf(chart / "screen.txt");
    // Confirms that S did move the centre. Without that the caption would be right whichever
    // position it used, and the checks below would prove nothing.
    ASSERT_TRUE(contains(status, "DEC= 44\u00F830'") || contains(status, "DEC= 44")) << status;
    const ProcessResult text =
        runCommand("pdftotext " + shellQuote((chart / "chart.pdf").string()) + " -");
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_TRUE(contains(text.out, "RA=11h 9' DEC= 50\u00B041' \u00B7 width 120\u00B0"))
        << text.out;
    EXPECT_FALSE(contains(text.out, "DEC= 44")) << text.out;
}

// The PCL job of the first chart, or of Orion's after F9, printed alone.
std::string jobPrintedAlone(const std::string& keys) {
    const ChartFolder chart;
    const ProcessResult run = chart.run(keys + " P", "--print-to job.pcl");
    // Not fatal, because the fatal assertions can only be used in functions that return void.
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return readWholeFile(chart / "job.pcl");
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int n = 0; n < times; ++n) all += text;
    return all;
}

// Both programs work in the same folder and so use the same temporary names. Each job file must
// equal the program's own chart, printed alone and repeated 20 times; a mix-up or a lost job would
// show as a difference.
TEST(TwoPrograms, PrintingInOneFolderTakeTurnsAndEachGetsItsOwnCharts) {
    constexpr int kPrints = 20;
    const std::string keys[2] = {"idle 40", "idle 40 F9 ORI idle 35"};
    const std::string alone[2] = {jobPrintedAlone(keys[0]), jobPrintedAlone(keys[1])};
    ASSERT_EQ(alone[0].size(), 30123u);
    // If the two jobs were alike, a chart that went to the wrong program could not be noticed.
    ASSERT_NE(alone[0], alone[1]);
    const ChartFolder chart;
    std::vector<std::future<ProcessResult>> runs;
    for (int n = 0; n < 2; ++n) {
        const std::string name = "keys" + std::to_string(n);
        chart.write(name, keys[n] + repeated(" P", kPrints));
        // The name and number are copied because they change with each turn of the loop. The
        // folder is shared by reference; it is declared before the futures, so it outlives them.
        runs.push_back(std::async(std::launch::async, [&chart, name, n] {
            return testing::runProgramProcess(
                "--headless --keys " + name + " --print-to job" + std::to_string(n) + ".pcl",
                chart.path());
        }));
    }
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const ProcessResult run = runs[n].get();
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        // Waiting for a turn is silent and no job is refused.
        EXPECT_EQ(run.err, "");
        const std::string printed = readWholeFile(chart / ("job" + std::to_string(n) + ".pcl"));
        EXPECT_EQ(printed.size(), alone[n].size() * kPrints);
        // Compared inside EXPECT_TRUE so that a mismatch does not print both texts, each about
        // 600,000 bytes of binary data.
        EXPECT_TRUE(printed == repeated(alone[n], kPrints)) << "every chart its own";
    }
    EXPECT_TRUE(ChartFolder::leftovers(chart.path()).empty());
}

TEST(PrintSecurity, ALinkSwappedInAtTheTemporaryNamesNeverReachesTheJob) {
    constexpr int kPrints = 200;
    const std::string alone = jobPrintedAlone("idle 40");
    const ChartFolder chart;
    fs::permissions(chart.path(), fs::perms(0777));  // anyone may put names here
    const TempFolder other;
    const fs::path secret = other.path() / "secret";
    // 11 * 4000 = 44,000 bytes, more than a whole job, so the secret could fill one from end to
    // end.
    other.write("secret", repeated("TOP SECRET ", 4000));
    const fs::path received = other.path() / "received";
    // Appending matters: lp is started anew for each job, and the file gathers all of them in
    // order.
    const testing::StandInLp lp("cat >> " + shellQuote(received.string()) + "\n");
    // Another user's loop: a link to the secret put in place of each
    // temporary file, again and again, while the program prints.
    std::atomic<bool> printing{true};
    // Written by the swapping thread and read by the test, hence atomic, like the flag above it.
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        while (printing) {
            for (const char* name : {"CAELOMAP.T1$", "CAELOMAP.T2$"}) {
                // The link is made under a side name and then renamed over the temporary name.
                // rename replaces its target in one step, so the swap itself leaves no moment
                // without a file there; symlink alone would fail on a name already in use.
                const fs::path link = chart / (std::string(name) + ".swap");
                ::symlink(secret.c_str(), link.c_str());
                if (::rename(link.c_str(), (chart / name).c_str()) == 0) ++swaps;
            }
            std::this_thread::yield();
        }
    });
    const ProcessResult run =
        chart.run("idle 40" + repeated(" P", kPrints), "--print-format pcl --text screen.txt");
    printing = false;
    // The thread uses the test's local variables, so it must have ended before they go. Joining
    // also makes the count of swaps final.
    swapper.join();
    EXPECT_GT(swaps, kPrints) << "links were put in place while it printed";
    const std::string printed = readWholeFile(received);
    EXPECT_EQ(printed.find("SECRET"), std::string::npos) << "the secret was printed";
    // Each job is a whole chart, or was refused with its reason (a swap can
    // take a name from under the program), which the next chart shows on
    // its status row.
    const std::size_t jobs = printed.size() / alone.size();
    // A remainder would mean that some job was cut short or had something added.
    EXPECT_EQ(printed.size() % alone.size(), 0u);
    EXPECT_GT(jobs, static_cast<std::size_t>(kPrints / 2));
    // Only the first job is compared in full. A refusal puts its reason on the next chart's status
    // row, so later jobs can differ in their picture; they are checked by length, opening and
    // ending.
    EXPECT_EQ(printed.substr(0, alone.size()), alone);
    for (std::size_t n = 0; n < jobs; ++n) {
        const std::string job = printed.substr(n * alone.size(), alone.size());
        // The ending is the PCL command that closes raster graphics, followed by the form feed
        // that ejects the page.
        EXPECT_TRUE(job.starts_with(alone.substr(0, 18)) && job.ends_with("\x1b*rB\f")) << n;
    }
    // Each refused job leaves one line on standard error, so the lines and the jobs received add
    // up to the prints asked for: 3 refusals go with 197 jobs. A single refusal is enough for exit
    // status 1.
    const std::size_t refused = linesOf(run.err).size();
    EXPECT_EQ(jobs + refused, static_cast<std::size_t>(kPrints)) << run.err;
    EXPECT_EQ(run.exitStatus, refused == 0 ? 0 : 1) << run.err;
}

// A small file system mounted read-only at the folder, with the catalogue.
class ReadOnlyFolder {
public:
    // The folder is filled while it can still be written and made read-only last. If the first
    // mount fails, both flags stay false and the destructor has nothing to undo.
    ReadOnlyFolder() {
        const std::string where = shellQuote(folder.path().string());
        if (runCommand("mount -t tmpfs -o size=1m caelomap-test " + where).exitStatus != 0) return;
        mounted = true;
        testing::copyBundledCatalogue(folder.path());
        folder.write("keys", kPrintTheFirstChart);
        readOnly = runCommand("mount -o remount,ro " + where).exitStatus == 0;
    }
    ~ReadOnlyFolder() {
        // This runs before the members are destroyed, so the mount is gone when the folder itself
        // is removed. The lazy form detaches it even if something still uses it.
        if (mounted) runCommand("umount -l " + shellQuote(folder.path().string()));
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    TempFolder folder;
    bool mounted = false;
    // Tests look at this flag and not at `mounted`, since the second mount command can fail after
    // the first has worked.
    bool readOnly = false;
};

TEST(PrintToFile, AReadOnlyCurrentFolderEndsTheRunWithStatus1AndTheReason) {
    const ReadOnlyFolder current;
    if (!current.readOnly)
        GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root or CAP_SYS_ADMIN)";
    // The outputs go to a writable folder, so the temporary file in the current folder is what
    // fails, and the screen text can still be written to show the reason.
    const TempFolder outputs;
    for (const char* job : {"chart.pdf", "job.pcl"}) {
        SCOPED_TRACE(job);
        const fs::path text = outputs.path() / "screen.txt";
        const ProcessResult run = testing::runProgramProcess(
            "--headless --keys keys --print-to " + shellQuote((outputs.path() / job).string()) +
                " --text " + shellQuote(text.string()),
            current.folder.path(), "", "env CUPS_SERVER=/nonexistent");
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(contains(run.err, "caelomap: cannot write CAELOMAP.T1$: Read-only file system"))
            << run.err;
        EXPECT_TRUE(statusRowOf(text).starts_with("Cannot write CAELOMAP.T1$"))
            << statusRowOf(text);
        // A failed print must not leave an empty or partial file under the requested name.
        EXPECT_FALSE(fs::exists(outputs.path() / job));
    }
}

}  // namespace
}  // namespace caelomap
