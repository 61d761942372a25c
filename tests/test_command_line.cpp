/*
 * Checks the command line at two levels. The first tests call parseCommandLine and
 * chooseCatalogueFolder directly and compare the returned settings, or the text of the UsageError
 * thrown. The later ones start the built program in a temporary folder and judge it from outside,
 * by its exit status, its two output streams and the files it leaves. Three statuses are told
 * apart: 0 for a run that went well, 2 for a line or keys file that is refused, and 1 for a run
 * that started and failed. The tests make their own folders and share no state, so they may run in
 * any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/command_line.h"
#include "headless_harness.h"
#include "png_reader.h"
#include "process_runner.h"

namespace caelomap {
namespace {

using testing::contains;
using testing::ProcessResult;
using testing::runProgramProcess;
using testing::shellQuote;
using testing::TempFolder;

// Reads one line that names the headless options together, and checks that each value lands in its
// own field. An empty line must give a plain windowed run.
TEST(CommandLine, ParsesTheHeadlessOptions) {
    const CommandLine empty = parseCommandLine({});
    EXPECT_EQ(empty.action, CommandLine::Action::Run);
    EXPECT_FALSE(empty.headless);

    // Both spellings of a value are mixed on purpose: --screenshot=s.png carries it after an
    // equals sign, while the other options take the next word.
    const CommandLine all =
        parseCommandLine({"--headless", "--mouse", "--keys", "k.txt", "--screenshot=s.png",
                          "--text", "t.txt", "--state", "s.json", "--print-to", "p.pcl"});
    EXPECT_TRUE(all.headless);
    EXPECT_TRUE(all.mouse);
    EXPECT_EQ(all.keysFile, "k.txt");
    EXPECT_EQ(all.screenshotFile, "s.png");
    EXPECT_EQ(all.textFile, "t.txt");
    EXPECT_EQ(all.stateFile, "s.json");
    EXPECT_EQ(all.printTo, "p.pcl");

    // Options in any order; --headless may come last; "-" is standard input.
    const CommandLine later = parseCommandLine({"--keys", "-", "--headless"});
    EXPECT_TRUE(later.headless);
    EXPECT_EQ(later.keysFile, "-");
    EXPECT_FALSE(later.mouse);
    // An option left out stays an optional without a value, so "not asked for" can be told from
    // any file name.
    EXPECT_FALSE(later.stateFile.has_value());
}

// None of these lines has --headless, which the keys and screenshot options do need. The second
// argument of parseCommandLine stands for the text of CAELOMAP_PRINT_FORMAT, so the test need not
// touch its own environment.
TEST(CommandLine, ThePrintOptionsWorkInTheWindowAndTheVariableChoosesTheFormat) {
    const CommandLine window = parseCommandLine(
        {"--print-to", "chart.pdf", "--print-format", "pdf", "--print-timeout=2.5"});
    EXPECT_FALSE(window.headless);
    EXPECT_EQ(window.printTo, "chart.pdf");
    EXPECT_EQ(window.printFormat, PrintFormat::Pdf);
    // Fractions of a second are kept: 2.5 seconds become 2500 milliseconds.
    EXPECT_EQ(window.printTimeLimit, std::chrono::milliseconds(2500));

    const CommandLine plain = parseCommandLine({});
    EXPECT_EQ(plain.printFormat, PrintFormat::Auto);
    EXPECT_EQ(plain.printTimeLimit, std::chrono::seconds(30));
    // 0.0001 seconds is a tenth of a millisecond, which would be cut to 0 in whole milliseconds.
    // The limit is expected to be 1 instead, so that a time above zero does not turn into no time
    // at all.
    EXPECT_EQ(parseCommandLine({"--print-timeout", "0.0001"}).printTimeLimit,
              std::chrono::milliseconds(1));

    // The option wins over the variable. The last row matters most: auto written on the line also
    // beats a variable of pdf, so the parser must tell "auto was asked for" from "nothing was
    // asked for", although both end as PrintFormat::Auto.
    struct Case {
        std::vector<std::string> arguments;
        const char* variable;
        PrintFormat format;
    };
    // clang-format off
    const Case cases[] = {
        {{}, "pdf", PrintFormat::Pdf},
        {{}, "pcl", PrintFormat::Pcl},
        {{}, "", PrintFormat::Auto},
        {{"--print-format", "pcl"}, "pdf", PrintFormat::Pcl},
        {{"--print-format", "auto"}, "pdf", PrintFormat::Auto},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        EXPECT_EQ(parseCommandLine(c.arguments, c.variable).printFormat, c.format);
    }
    // A try block in place of EXPECT_THROW, because the wording is checked too: the message must
    // name the variable, since no option on the line is to blame.
    try {
        parseCommandLine({}, "postscript");
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_TRUE(contains(error.what(), "CAELOMAP_PRINT_FORMAT must be auto, pcl or pdf"))
            << error.what();
    }
}

// --help and --version must win over faults on either side of them: an unknown word after them,
// and a value before them that would be refused on its own. A parser that checks values while it
// walks along the line would fail the second half.
TEST(CommandLine, HelpAndVersionAreActedOnWhereTheyStandWhateverTheValues) {
    using Action = CommandLine::Action;
    EXPECT_EQ(parseCommandLine({"--help"}).action, Action::Help);
    EXPECT_EQ(parseCommandLine({"--version"}).action, Action::Version);
    // --bogus alone is an unknown option; after --version it must no longer count.
    EXPECT_EQ(parseCommandLine({"--headless", "--version", "--bogus"}).action, Action::Version);
    // The same variable text is refused above when the line is empty, so it may be checked only
    // once help is ruled out.
    EXPECT_EQ(parseCommandLine({"--help"}, "postscript").action, Action::Help);

    // Each of these lines is refused, and taken with --help or --version
    // after it: no value keeps them from working.
    // clang-format off
    const std::vector<std::vector<std::string>> refused = {
        {"--observer", "Atlantis"},
        {"--time=2026-13-24T22:00Z"},
        {"--zone", "Mars/Olympus"},
        {"--print-format", "ps"},
        {"--print-timeout", "0"},
        {"--keys", "k.txt"},
    };
    // clang-format on
    for (const std::vector<std::string>& arguments : refused) {
        SCOPED_TRACE(arguments.front());
        // The line has to fail by itself first; otherwise its success with --help added would
        // prove nothing.
        EXPECT_THROW(parseCommandLine(arguments), UsageError);
        for (const auto& [word, action] :
             {std::pair{"--help", Action::Help}, std::pair{"--version", Action::Version}}) {
            // A fresh copy for each word, so that --version is tried on the bare line and not
            // after a --help left from the round before.
            std::vector<std::string> line = arguments;
            line.emplace_back(word);
            EXPECT_EQ(parseCommandLine(line).action, action) << word;
        }
    }
}

// Pairs each refused line with a part of the message it must give. An empty value, as in --state=,
// counts as a missing one, and a switch given a value, as in --headless=yes, is an unknown option.
// Number readers often accept nan and 1e9, yet both are refused as time limits, with the same
// words as 0.
TEST(CommandLine, RefusesWhatItCannotRunWith) {
    // clang-format off
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--headless", "-x"}, "unknown option -x"},
        {{"--headless", "chart.png"}, "unexpected argument chart.png"},
        {{"--headless", "--keys"}, "--keys needs a file name"},
        {{"--headless", "--state="}, "--state needs a file name"},
        {{"--headless", "--text", "a", "--text", "b"}, "--text is given twice"},
        {{"--keys", "k.txt"}, "need --headless"},
        {{"--mouse"}, "need --headless"},
        {{"--screenshot", "s.png"}, "need --headless"},
        {{"--headless", "--print-format", "ps"}, "--print-format must be auto, pcl or pdf, not ps"},
        {{"--print-timeout", "0"}, "--print-timeout needs a number of seconds above 0"},
        {{"--print-timeout", "-3"}, "--print-timeout needs a number of seconds above 0"},
        {{"--print-timeout", "2s"}, "--print-timeout needs a number of seconds above 0"},
        {{"--print-timeout", "nan"}, "--print-timeout needs a number of seconds above 0"},
        {{"--print-timeout", "1e9"}, "--print-timeout needs a number of seconds above 0"},
        {{"--print-format="}, "--print-format needs auto, pcl or pdf"},
        {{"--headless=yes"}, "unknown option --headless=yes"},
    };
    // clang-format on
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message);
        try {
            parseCommandLine(arguments);
            // Reached only if nothing was thrown. The message is compared in the handler, so
            // without this line an accepted command line would pass the test unseen.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_TRUE(contains(error.what(), message)) << error.what();
        }
    }
}

// Pins the order of the search: the current folder if it has the catalogue, else the first
// fallback that has it, else the current folder again, so that there is always a folder to name in
// the error.
TEST(CommandLine, ReadsTheCatalogueHereElseFromTheInstalledFolder) {
    TempFolder here;
    TempFolder installed;
    TempFolder elsewhere;
    // An empty file is enough, as the choice goes by the name being there and not by what the file
    // holds.
    installed.write("CAELOMAP.DAT", "");
    EXPECT_EQ(chooseCatalogueFolder(here.path(), {installed.path()}), installed.path());
    EXPECT_EQ(chooseCatalogueFolder(here.path(), {elsewhere.path()}), here.path());
    EXPECT_EQ(chooseCatalogueFolder(here.path(), {""}), here.path());
    EXPECT_EQ(chooseCatalogueFolder(here.path(), {elsewhere.path(), installed.path()}),
              installed.path())
        << "the first fallback that has the catalogue";
    // Written only now, because the expectations above need a current folder without a catalogue.
    // From here on it must win over the installed one.
    here.write("CAELOMAP.DAT", "");
    EXPECT_EQ(chooseCatalogueFolder(here.path(), {installed.path()}), here.path());
    // Anything named CAELOMAP.DAT here is the user's catalogue, even when it
    // cannot be read: the loader then reports it.
    TempFolder broken;
    // A directory under the catalogue's name still counts as present. A test for a regular file
    // would pass over it and quietly read the installed catalogue instead.
    std::filesystem::create_directory(broken.path() / "CAELOMAP.DAT");
    EXPECT_EQ(chooseCatalogueFolder(broken.path(), {installed.path()}), broken.path());
}

// --- The built program ---

TEST(ProgramCommandLine, VersionAndHelp) {
    TempFolder folder;
    const ProcessResult version = runProgramProcess("--version", folder.path());
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "CAELOMAP 8911\n");
    EXPECT_EQ(version.err, "");

    const ProcessResult help = runProgramProcess("--help", folder.path());
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.err, "");
    // CAELOMAP_INSTALLED_DATA_DIR is set by the build, so the help text must name the folder this
    // build was configured with, not a fixed one.
    for (const std::string part :
         {"star-chart", "--headless", "--mouse", "--keys", "--screenshot", "--text", "--state",
          "--print-to", "--version", "Ctrl-F1", "Ctrl-F2", "CAELOMAP.DAT", "current directory",
          CAELOMAP_INSTALLED_DATA_DIR, "lp -o raw", "PRINTER", "LPDEST"})
        EXPECT_TRUE(contains(help.out, part)) << part;

    // Neither the other options nor the environment stand in their way, even
    // where a run would be refused (as in UsageErrorsExitWithStatus2).
    struct Case {
        // The expected output is a reference to one of the two plain runs above. A row passes only
        // if its output is the same to the byte, so help cut short or mixed with a complaint
        // fails.
        const char* environment;
        const char* arguments;
        const ProcessResult& expected;
    };
    // clang-format off
    const Case cases[] = {
        {"CAELOMAP_OBSERVER=garbage",  "--version",                        version},
        {"CAELOMAP_OBSERVER=garbage",  "--headless --help",                help},
        {"",                           "--time 2026-12-24T22:00Z --help",  help},
        {"",                           "--observer Berlin --version",      version},
        {"CAELOMAP_PRINT_FORMAT=ps",   "--help",                           help},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.arguments);
        const ProcessResult result =
            runProgramProcess(c.arguments, folder.path(), "", c.environment);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, c.expected.out);
    }
}

// Each row must end with status 2, its reason on standard error and nothing on standard output, so
// that a script reading the output does not take a complaint for a result.
TEST(ProgramCommandLine, UsageErrorsExitWithStatus2) {
    TempFolder folder;
    // The first line is a good key and the fault is on the second, which shows that the message
    // counts lines from 1.
    folder.write("bad.keys", "S\nclick 10\n");
    struct Case {
        const char* environment;
        const char* arguments;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"", "--bogus", "unknown option --bogus"},
        {"", "--headless --frobnicate", "unknown option --frobnicate"},
        {"", "--state s.json", "need --headless"},
        {"", "--headless --keys", "--keys needs a file name"},
        {"", "--headless --keys bad.keys", "line 2"},
        {"", "--headless --keys missing.keys", "missing.keys"},
        {"CAELOMAP_OBSERVER=garbage", "--headless", "CAELOMAP_OBSERVER=garbage: neither LAT,LON"},
        {"CAELOMAP_OBSERVER=1,2,3", "--headless", "CAELOMAP_OBSERVER=1,2,3: expected LAT,LON"},
        {"", "--headless --observer Atlantis", "--observer Atlantis: neither LAT,LON"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.arguments);
        const ProcessResult result =
            runProgramProcess(c.arguments, folder.path(), "", c.environment);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        EXPECT_EQ(result.out, "");
    }
    const ProcessResult unknown = runProgramProcess("--bogus", folder.path());
    EXPECT_TRUE(contains(unknown.err, "usage: caelomap")) << unknown.err;
    // One of the rows above asked for s.json in this same folder; a refused line must not leave
    // the file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "s.json"));
}

TEST(ProgramCommandLine, WithoutADisplayTheWindowFailsWithAReason) {
    TempFolder folder;
    // With the X11 driver asked for, and with no video driver named at all
    // (SDL must not fall back to an invisible off-screen window then); the
    // time limit turns a program that waits unseen into a failure.
    for (const char* environment :
         {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 20",
          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20"}) {
        SCOPED_TRACE(environment);
        const ProcessResult result = runProgramProcess("", folder.path(), "", environment);
        // `timeout` itself ends with 124 when it has to stop a program, so a status of 1 shows
        // that the program gave up of its own accord.
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_TRUE(contains(result.err, "cannot open the window")) << result.err;
    }
}

// Tells whether this machine has a catalogue in the fallback folder, which decides if the
// missing-catalogue test below can be run at all.
bool installedCatalogueExists() {
    return std::filesystem::exists(installedCatalogueFolder() / "CAELOMAP.DAT");
}

// A copy of the program outside its build tree, and not installed, has no
// catalogue to fall back on: the run ends with status 1, says where it looked
// and what to do, and still writes its outputs.
TEST(ProgramCommandLine, AMissingCatalogueEndsWithStatus1AndStillWritesTheOutputs) {
    if (installedCatalogueExists()) GTEST_SKIP() << "an installed catalogue would be read";
    TempFolder folder;
    TempFolder elsewhere;
    const std::filesystem::path program = elsewhere.path() / "caelomap";
    // The program in its build tree finds the bundled catalogue, as the next test shows. Only a
    // copy in another folder can be made to go without.
    std::filesystem::copy_file(CAELOMAP_BINARY, program);
    const ProcessResult result = testing::runCommand(
        "cd " + shellQuote(folder.path().string()) + " && " + shellQuote(program.string()) +
        " --headless --state state.json --text text.txt --screenshot shot.png");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(contains(result.err, "caelomap: CAELOMAP.DAT: File not found\n")) << result.err;
    // The path is made canonical because the temporary folder may lie behind a symbolic link,
    // while a process that asks for its current directory gets the resolved path. The two folders
    // must be named in the order they are searched.
    const std::string lookedIn = "caelomap: CAELOMAP.DAT was looked for in\n  " +
                                 std::filesystem::canonical(folder.path()).string() +
                                 " (the current directory)\n  " +
                                 installedCatalogueFolder().string() + "\n";
    EXPECT_TRUE(contains(result.err, lookedIn)) << result.err;
    EXPECT_TRUE(contains(result.err, "Start caelomap in a directory that holds CAELOMAP.DAT"))
        << result.err;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "state.json"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "text.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "shot.png"));
}

// The program as built reads the bundled catalogue (data/ of its source
// tree) from a directory that has none, and says nothing of it.
TEST(ProgramCommandLine, TheProgramInItsBuildTreeReadsTheBundledCatalogue) {
    TempFolder empty;
    const ProcessResult result = runProgramProcess("--headless --state state.json", empty.path());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string state = testing::readWholeFile(empty.path() / "state.json");
    // Two checks, since a loaded flag alone would also fit a catalogue without stars. Failures
    // print just the first 400 characters of the state, to keep the log readable.
    EXPECT_TRUE(contains(state, "\"catalogueLoaded\": -1")) << state.substr(0, 400);
    EXPECT_FALSE(contains(state, "\"starCount\": 0,")) << state.substr(0, 400);
}

// A catalogue file that never ends ends the run at once, like a missing one:
// the message names the file and the exit status is 1. The run is given ten
// seconds before `timeout` stops it (status 124), far more than it needs.
TEST(ProgramCommandLine, ACatalogueFileThatNeverEndsIsRefusedAtOnce) {
    const struct {
        const char* what;
        const char* file;
        // A plain function pointer will do, as the lambdas below capture nothing. Each gets the
        // full path of a file that writeCatalogue has already made.
        void (*replace)(const std::filesystem::path&);
        const char* message;
    } cases[] = {
        {"a FIFO", "CAELOMAP.NAM",
         [](const std::filesystem::path& f) {
             // The name has to be free first: mkfifo fails on one that exists.
             std::filesystem::remove(f);
             // An ASSERT in here returns from the lambda only. The test records the failure and
             // still goes on to run the program.
             ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
         },
         "CAELOMAP.NAM: not a regular file"},
        {"a link to /dev/zero", "CAELOMAP.DAT",
         [](const std::filesystem::path& f) {
             std::filesystem::remove(f);
             // Reading /dev/zero never reaches an end, and as a device it reports no useful size,
             // so a size limit alone would not stop it. The kind of file has to be checked, and
             // through the link.
             std::filesystem::create_symlink("/dev/zero", f);
         },
         "CAELOMAP.DAT: not a regular file"},
        {"a sparse file of 1 GiB", "CAELOMAP.LIN",
         [](const std::filesystem::path& f) {
             // 1 << 30 is 1,073,741,824 bytes, sixteen times the limit of 64 MiB. Growing the file
             // this way leaves a hole instead of written data, so the test needs hardly any disk
             // space where the file system supports that.
             std::filesystem::resize_file(f, std::uintmax_t{1} << 30);
         },
         "CAELOMAP.LIN: file too large (over 64 MiB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // Starts from a catalogue that is good, so that the one file replaced next is the sole
        // reason for the refusal.
        testing::writeCatalogue(
            folder, {{testing::starRecord("ALPUMA", 11, 37, '+', 61, 45, 1.8)}, {}, {}, {}});
        c.replace(folder.path() / c.file);
        const ProcessResult result =
            runProgramProcess("--headless --text text.txt", folder.path(), "", "timeout 10");
        EXPECT_EQ(result.exitStatus, 1) << result.err;
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        // The reason must also be in the text grid: the run is refused, but its outputs are still
        // written and show why.
        EXPECT_TRUE(contains(testing::readWholeFile(folder.path() / "text.txt"), c.message));
    }
}

// The line itself is well formed and the fault shows when the file is to be written, hence status
// 1 and not the 2 of a usage error. Missing folders on the way to an output are not created.
TEST(ProgramCommandLine, AnOutputThatCannotBeWrittenFailsTheRun) {
    TempFolder folder;
    const ProcessResult result =
        runProgramProcess("--headless --state no/such/folder/state.json", folder.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(contains(result.err, "cannot write no/such/folder/state.json")) << result.err;
}

TEST(ProgramCommandLine, ReadsTheKeysFromStandardInput) {
    TempFolder folder;
    testing::writeCatalogue(
        folder, {{testing::starRecord("ALPUMA", 11, 37, '+', 61, 45, 1.8)}, {}, {}, {}});
    // Two empty polls from standard input, then the script ends the run.
    const ProcessResult result =
        runProgramProcess("--headless --keys - --state state.json", folder.path(), "idle 2\n");
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::string state = testing::readWholeFile(folder.path() / "state.json");
    // The count of 1 is that of the small catalogue written above. It also shows that the current
    // directory goes before the bundled catalogue, which this program would otherwise read.
    EXPECT_TRUE(contains(state, "\"starCount\": 1")) << state;
}

TEST(ProgramCommandLine, WritesTheTextGridAndThePng) {
    TempFolder folder;
    testing::writeCatalogue(
        folder, {{testing::starRecord("ALPUMA", 11, 37, '+', 61, 45, 1.8)}, {}, {}, {}});
    const ProcessResult result =
        runProgramProcess("--headless --text text.txt --screenshot shot.png", folder.path());
    EXPECT_EQ(result.exitStatus, 0) << result.err;

    const std::string text = testing::readWholeFile(folder.path() / "text.txt");
    int lines = 0;
    // Counts line ends, not lines: a last line without its newline would be missed, so the text
    // must end with one. The sum below comes to 87.
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 43 + 1 + 43);

    const testing::RgbImage shot = testing::readPngImage(folder.path() / "shot.png");
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 350);
    // Stored as 8-bit RGB, as the header chunk (IHDR, first) says.
    const std::string png = testing::readWholeFile(folder.path() / "shot.png");
    // A PNG opens with 8 bytes of signature and 4 of chunk length, so the chunk's type is at 12 to
    // 15. Width and height fill 16 to 23, which puts the bit depth at 24 and the colour type at
    // 25. At least 26 bytes must be there before any of them is read.
    ASSERT_GE(png.size(), 26u);
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png[24], 8);  // bit depth
    EXPECT_EQ(png[25], 2);  // RGB
}

// P and p both print, so the file must hold two jobs, the second added after the first and not
// written over it.
TEST(ProgramCommandLine, PrintToAppendsEachJobAndQWritesTheOutputs) {
    constexpr std::size_t kJobBytes = 30122;
    TempFolder folder;
    testing::writeCatalogue(
        folder, {{testing::starRecord("ALPUMA", 11, 37, '+', 61, 45, 1.8)}, {}, {}, {}});
    // The first chart's grid polls 35 times; F4 switches it off, so that no
    // later chart takes a key; nothing after Q is read.
    folder.write("keys", "idle 35 F4 P p Q F3\n");
    const ProcessResult result = runProgramProcess(
        "--headless --keys keys --print-to jobs.pcl --state state.json", folder.path());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::string jobs = testing::readWholeFile(folder.path() / "jobs.pcl");
    // Each job is followed by one form feed, so two jobs take 2 * 30123 = 60246 bytes. This must
    // be an ASSERT: the cuts and indexes below rely on the size.
    ASSERT_EQ(jobs.size(), 2 * (kJobBytes + 1));
    EXPECT_EQ(jobs.substr(0, kJobBytes + 1), jobs.substr(kJobBytes + 1))
        << "the same picture twice";
    EXPECT_EQ(jobs[kJobBytes], '\f');
    EXPECT_EQ(jobs.back(), '\f');
    // Neither of these two names may be left in the folder after the run.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "CAELOMAP.T1$"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "CAELOMAP.T2$"));
    const std::string state = testing::readWholeFile(folder.path() / "state.json");
    // F3 stands after Q in the keys file; that the last key is still Q shows that the run ended
    // there.
    EXPECT_TRUE(contains(state, "\"keyText\": \"Q\"")) << state.substr(0, 400);
}

// cmake --install into a fresh prefix: the program, the catalogue, the man
// page, the window module and the desktop entry with its icon land where
// they belong, and the installed program finds its catalogue from any
// directory.
TEST(Installation, InstallsProgramCatalogueManPageModuleAndDesktopEntry) {
    if (std::system("cmake --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no cmake";
    TempFolder prefix;
    // The build folder is taken from where the program lies, so this holds only while the program
    // is built at the top of that folder. cmake --install copies what is already built and builds
    // nothing itself.
    const std::filesystem::path buildDir = std::filesystem::path(CAELOMAP_BINARY).parent_path();
    const std::string install = "cmake --install " + shellQuote(buildDir.string()) + " --prefix " +
                                shellQuote(prefix.path().string()) + " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const std::filesystem::path& root = prefix.path();
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "bin" / "caelomap"));
    for (const char* file : {"CAELOMAP.DAT", "CAELOMAP.NAM", "CAELOMAP.CON", "CAELOMAP.LIN"})
        EXPECT_TRUE(std::filesystem::is_regular_file(root / "share" / "caelomap" / file)) << file;
    const std::filesystem::path manPage = root / "share" / "man" / "man6" / "caelomap.6";
    ASSERT_TRUE(std::filesystem::is_regular_file(manPage));
    const std::string page = testing::readWholeFile(manPage);
    // The page's source writes a hyphen as a backslash and a hyphen, and C++ doubles the
    // backslash: the third entry looks for \-\-headless in the file.
    for (const std::string part : {".SH KEYS", ".SH FILES", "\\-\\-headless", "\\-\\-keys",
                                   "\\-\\-print\\-to", "lp \\-o raw", "PRINTER", "LPDEST"})
        EXPECT_TRUE(contains(page, part)) << part;

    // The window's module, where the installed program looks for it.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(root / "lib" / "caelomap" / "libcaelomap_window.so"));

    // The menu entry validates, starts the program in the home folder, and
    // has its icon, drawn by the program at build time.
    const std::filesystem::path entry = root / "share" / "applications" / "caelomap.desktop";
    ASSERT_TRUE(std::filesystem::is_regular_file(entry));
    const std::string desktop = testing::readWholeFile(entry);
    // The Exec line is looked for in two pieces, because the path of the temporary prefix stands
    // between them.
    for (const std::string part : {"Categories=Education;Science;Astronomy;", "Icon=caelomap",
                                   "Exec=sh -c \"cd ~ && exec ", "/bin/caelomap\""})
        EXPECT_TRUE(contains(desktop, part)) << part << " in\n" << desktop;
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        // Hints (such as two main categories, which are wanted here) are
        // not faults.
        const std::filesystem::path report = prefix.path() / "validate.txt";
        // std::system gives back a status and no text, so both streams of the validator go to a
        // file that can be searched and shown on failure.
        const std::string validate = "desktop-file-validate " + shellQuote(entry.string()) + " >" +
                                     shellQuote(report.string()) + " 2>&1";
        EXPECT_EQ(std::system(validate.c_str()), 0) << testing::readWholeFile(report);
        const std::string findings = testing::readWholeFile(report);
        // Checked besides the status, so that a warning fails the test even if the validator ends
        // with 0.
        EXPECT_FALSE(contains(findings, "error:") || contains(findings, "warning:")) << findings;
    } else {
        // A missing validator is a failure and not a skip, unlike a missing cmake above, so the
        // entry cannot go unchecked without notice.
        ADD_FAILURE() << "desktop-file-validate is missing (Debian package desktop-file-utils)";
    }
    // At every size a desktop asks for, so that menus need not shrink it.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const testing::RgbImage icon = testing::readPngImage(root / "share" / "icons" / "hicolor" /
                                                             folder / "apps" / "caelomap.png");
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        int lit = 0;
        for (const std::uint32_t pixel : icon.pixels) lit += pixel != 0;
        // More than one pixel in 128 must be lit, which grows with the icon: at 16 pixels a side
        // that is more than 2 of 256, at 256 more than 512 of 65536. An icon that came out all
        // black fails at every size.
        EXPECT_GT(lit, size * size / 128) << "the icon shows the figure and its stars";
    }

    TempFolder elsewhere;
    const std::string run = "cd " + shellQuote(elsewhere.path().string()) + " && " +
                            shellQuote((root / "bin" / "caelomap").string()) +
                            " --headless --state state.json 2>/dev/null";
    // This folder has no catalogue of its own, and a run that finds none ends with status 1, so a
    // 0 here means that a fallback folder was read.
    EXPECT_EQ(std::system(run.c_str()), 0);
    const std::string state = testing::readWholeFile(elsewhere.path() / "state.json");
    EXPECT_TRUE(contains(state, "\"catalogueLoaded\": -1")) << state.substr(0, 400);
    EXPECT_FALSE(contains(state, "\"starCount\": 0,")) << state.substr(0, 400);
}

}  // namespace
}  // namespace caelomap
