// The caelomap program: the chart in a window, or headless with a key script
// and the outputs written at the end of the run.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "app/state_json.h"
#include "chart_page/chart_page_output.h"
#include "core/program.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/key_script.h"
#include "platform/backends/window_backend.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/screen_services.h"
#include "platform/machine/text_decoder.h"
#include "platform/pictures/png_writer.h"
#include "platform/system/whole_file.h"
#include "print/printers.h"
#include "sky/sidereal_time.h"

namespace caelomap {
namespace {

constexpr int kExitFailure = 1;
// Used when the run cannot begin as asked: an unusable command line or environment value, or a key
// script that cannot be read. Failures after that point end with kExitFailure.
constexpr int kExitUsage = 2;
constexpr const char* kStandardOutput = "-";

void reportError(const std::string& message) { std::cerr << "caelomap: " << message << '\n'; }

// Writes `contents` to `file` ("-" is standard output), whole or not at all;
// false after a failure, which is reported.
bool writeOutputFile(const std::string& file, const std::string& contents) {
    if (file == kStandardOutput) {
        // Flushed at once so that the test of the stream below sees a failed write. Text left in
        // the buffer would fail only later, after success had been returned.
        std::cout << contents << std::flush;
        if (std::cout) return true;
        reportError("cannot write to standard output");
        return false;
    }
    std::string failure;
    if (writeWholeFile(file, contents, failure)) return true;
    reportError("cannot write " + file + ": " + failure);
    return false;
}

bool writeScreenshot(const std::string& file, const ScreenServices& screen) {
    std::string failure;
    if (writeScreenshotPng(screen, file, failure)) return true;
    reportError("cannot write " + file + ": " + failure);
    return false;
}

bool writeChartPage(const std::string& file, const Program& p) {
    // The result is the failure itself: an empty optional means the page was written, and a value
    // holds the reason. The test therefore runs the other way from that of the two writers above.
    const auto failure = writeChartPageFile(p, file);
    if (!failure) return true;
    reportError("cannot write " + file + ": " + *failure);
    return false;
}

// The outputs the command line asks for, from the run's final state.
bool writeOutputs(const CommandLine& line, const Program& p) {
    bool written = true;
    // The call stands to the left of && so that it is made even when an earlier output has failed.
    // With the operands swapped, one unwritable file would keep the remaining ones from being
    // written.
    if (line.screenshotFile) written = writeScreenshot(*line.screenshotFile, p.screen) && written;
    if (line.textFile)
        written = writeOutputFile(*line.textFile, decodeTextGrid(p.screen, p.screen.shownPage())) &&
                  written;
    if (line.stateFile) written = writeOutputFile(*line.stateFile, stateJson(p)) && written;
    if (line.chartFile) written = writeChartPage(*line.chartFile, p) && written;
    return written;
}

// The file of --print-to takes precedence over the system's printer, and the time limit is handed
// to the latter alone. The caller owns the result and declares it before the Program that is given
// a reference to it, so the printer is destroyed after the Program.
std::unique_ptr<PrinterPort> choosePrinter(const CommandLine& line) {
    if (line.printTo)
        return std::make_unique<FilePrinter>(*line.printTo, line.printFormat, std::cerr);
    return std::make_unique<SystemPrinter>(line.printFormat, line.printTimeLimit, std::cerr);
}

std::filesystem::path catalogueFolder() { return chooseCatalogueFolder(".", catalogueFallbacks()); }

// After a fatal end for want of a catalogue, where it was looked for and
// what to do.
void explainMissingCatalogue(const Program& program) {
    std::error_code error;
    // Ends silently when the catalogue is there, since the run then failed for some other reason.
    // With the error code passed in, a folder that cannot be examined does not throw; it counts as
    // lacking the file, and the hint is printed.
    if (std::filesystem::exists(program.catalogueDirectory / "CAELOMAP.DAT", error)) return;
    std::cerr << missingCatalogueHint(".", catalogueFallbacks());
}

// The observer and the moment the run starts with.
void setSky(Program& program, const CommandLine& line, const std::optional<Observer>& observer) {
    program.observer = observer;
    program.skyMoment = chooseMomentWithoutPlace(line, observer, std::getenv("TZ"));
    // An observer carries a zone of its own. Without one there is no city to take a zone from, so
    // the last argument is empty and the choice falls to --zone, then TZ, then the computer's
    // zone.
    if (!observer) program.momentZone = chooseZone(line, std::getenv("TZ"), "");
}

int runWithoutWindow(const CommandLine& line, const std::optional<Observer>& observer) {
    KeyScript script;
    if (line.keysFile) {
        // Read before the screen and the program are built, so that an unreadable script ends the
        // run with the usage status and no output file is touched. Without --keys the script stays
        // empty.
        const Parsed<KeyScript> read = readKeyScript(*line.keysFile);
        if (!read) {
            reportError(read.reason());
            return kExitUsage;
        }
        script = *read;
    }
    HeadlessBackend backend(std::move(script), line.mouse);
    backend.reportTitleMessagesTo(&std::cerr);
    ScreenServices screen(backend);
    MouseDriver mouse(backend);
    const std::unique_ptr<PrinterPort> printer = choosePrinter(line);
    Program program(screen, mouse, *printer, catalogueFolder());
    setSky(program, line, observer);
    program.chartPageStyle = line.chartStyle;
    int status = runProgram(program, std::cerr);
    if (status != 0) explainMissingCatalogue(program);
    // Written after a fatal end too, so the files then show the state in which the run stopped. A
    // failed output turns a status of 0 into 1, but a good output does not clear an earlier
    // failure.
    if (!writeOutputs(line, program)) status = kExitFailure;
    if (printer->outputFailed()) status = kExitFailure;
    return status;
}

int runInWindow(const CommandLine& line, const std::optional<Observer>& observer) {
    // Declared outside the try block so that the window outlives it. It must also come before the
    // screen and the mouse driver, which are built on its backend: locals are destroyed in reverse
    // order, so the window goes last.
    std::optional<OpenedWindow> window;
    try {
        window.emplace(openWindow());
    } catch (const std::runtime_error& error) {
        reportError(std::string("cannot open the window: ") + error.what());
        std::cerr << "(caelomap --headless runs without a window; see caelomap --help)\n";
        return kExitFailure;
    }
    ScreenServices screen(*window->backend);
    MouseDriver mouse(*window->backend);
    const std::unique_ptr<PrinterPort> printer = choosePrinter(line);
    Program program(screen, mouse, *printer, catalogueFolder());
    setSky(program, line, observer);
    program.chartPageStyle = line.chartStyle;
    const int status = runProgram(program, std::cerr);
    if (status != 0) explainMissingCatalogue(program);
    // The files of writeOutputs belong to the headless run and are not written here, so a failed
    // print is the one thing that can change the status runProgram gave.
    return printer->outputFailed() ? kExitFailure : status;
}

int run(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::optional<Observer> observer;
    try {
        line = parseCommandLine(arguments, std::getenv(kPrintFormatVariable));
        switch (line.action) {
            // Returns before chooseObserver is called, while the values of the print options have
            // not been needed either.
            case CommandLine::Action::Help: std::cout << helpText(); return 0;
            case CommandLine::Action::Version: std::cout << versionLine() << '\n'; return 0;
            case CommandLine::Action::Run: break;
        }
        // Only a run needs the observer, so the environment cannot keep
        // --help or --version from working.
        observer = chooseObserver(line, std::getenv(kObserverVariable), computerClock(),
                                  std::getenv("TZ"));
    } catch (const UsageError& error) {
        reportError(error.what());
        std::cerr << usageText();
        return kExitUsage;
    }
    return line.headless ? runWithoutWindow(line, observer) : runInWindow(line, observer);
}

}  // namespace
}  // namespace caelomap

int main(int argc, char** argv) {
    // runProgram turns the exceptions of the chart's own run into a status. What arrives here was
    // thrown around it, for example while the screen or the printer was being built or an output
    // was being put together.
    try {
        return caelomap::run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        caelomap::reportError(error.what());
        return caelomap::kExitFailure;
    }
}
