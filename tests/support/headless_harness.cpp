/*
 * Runs the whole program inside the test process and gathers what it left behind, and builds the
 * small catalogues and throwaway folders such runs read from. A test writes a catalogue into a
 * temporary folder, spells out its key script and hands both to the runner, which builds the
 * program on a headless backend, runs it to its end and copies the results out. The copies outlast
 * the program and screen, which are gone when the runner returns. Text and colour rows are both
 * cut from one decoded text.
 */
#include "headless_harness.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "app/session.h"
#include "labels/label_layer.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/key_script.h"
#include "platform/machine/text_decoder.h"
#include "program_rig.h"

namespace caelomap::testing {

namespace {

constexpr int kCreateAttempts = 100;

// Only proposes a name; the caller creates the folder and tries again if it is taken. The process
// id separates test programs running at once, the counter separates calls within one.
std::filesystem::path uniqueTempPath() {
    static std::atomic<unsigned> counter{0};
    // The clock is mixed in because std::random_device may give the same sequence in every
    // process.
    static std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string name = "caelomap-test-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++) + "-" + std::to_string(random() % 1000000);
    return std::filesystem::temp_directory_path() / name;
}

void writeFile(const std::filesystem::path& file, const std::string& contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
    // Closing first flushes the buffer, so the check below also catches a write that fails only
    // then.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string joinRecords(const std::vector<std::string>& records) {
    std::string text;
    for (const auto& record : records) text += record + "\n";
    return text;
}

// Line `index` (from 0) of the decoded text, without its line end.
std::string lineOf(const std::string& text, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find('\n', start);
        // A text with too few lines gives an empty string, not an error.
        if (start == std::string::npos) return {};
        ++start;
    }
    const std::size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

TempFolder::TempFolder() {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::filesystem::path candidate = uniqueTempPath();
        // False means the folder already exists, perhaps another test's, so it is not adopted;
        // other failures throw.
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& contents) const {
    writeFile(path_ / name, contents);
}

std::string starRecord(const std::string& id, int raHours, int raTenthMinutes, char decSign,
                       int decDegrees, int decMinutes, double magnitude) {
    char fields[64];
    // These 22 characters follow the six of the identifier: 5, 552, '+', 7, 24, 0.5 gives "
    // 05552+0724  0.5" and six blanks.
    std::snprintf(fields, sizeof fields, " %02d%03d%c%02d%02d %4.1f      ", raHours, raTenthMinutes,
                  decSign, decDegrees, decMinutes, magnitude);
    std::string record = id;
    // Short identifiers are padded, but longer ones are not cut and would shift every later
    // column.
    if (record.size() < 6) record.resize(6, ' ');
    return record + fields;
}

void writeCatalogue(const TempFolder& folder, const CatalogueFiles& files) {
    folder.write("CAELOMAP.DAT", joinRecords(files.stars));
    folder.write("CAELOMAP.NAM", joinRecords(files.names));
    folder.write("CAELOMAP.CON", joinRecords(files.constellations));
    folder.write("CAELOMAP.LIN", joinRecords(files.figures));
}

std::string decodedTextRow(const ScreenServices& screen, int page, int row) {
    return lineOf(decodeTextGrid(screen, page), row - 1);
}

std::string decodedColourRow(const ScreenServices& screen, int page, int row) {
    // Colour row 1 has index kTextRows + 1: the text rows fill indexes 0 to kTextRows - 1, and the
    // line after them is skipped.
    return lineOf(decodeTextGrid(screen, page), kTextRows + row);
}

std::string withGridPolls(std::string keys) {
    const std::string word = "(grid)";
    const std::string polls = "idle " + std::to_string(kGridPolls);
    // Searching on from the replaced spot ends, since "idle 35" does not contain the word.
    for (std::size_t at = keys.find(word); at != std::string::npos; at = keys.find(word, at))
        keys.replace(at, word.size(), polls);
    return keys;
}

std::filesystem::path bundledCatalogue() {
    return std::filesystem::path(CAELOMAP_SOURCE_DIR) / "data";
}

void copyBundledCatalogue(const std::filesystem::path& folder) {
    for (const char* name : {"CAELOMAP.DAT", "CAELOMAP.NAM", "CAELOMAP.CON", "CAELOMAP.LIN",
                             "CAELOMAP.DES", "CAELOMAP.DSO"})
        std::filesystem::copy_file(bundledCatalogue() / name, folder / name);
}

std::string HeadlessRun::textRow(int row) const { return lineOf(text, row - 1); }

std::string HeadlessRun::colourRow(int row) const { return lineOf(text, kTextRows + row); }

HeadlessRun runHeadless(const std::string& keys, const std::filesystem::path& catalogueDir,
                        const HeadlessOptions& options) {
    // Declared before the rig so that the folder outlives it. It goes on return, so a test that
    // reads the print job must set printTo.
    std::unique_ptr<TempFolder> printFolder;
    std::filesystem::path printTarget = options.printTo;
    if (printTarget.empty()) {
        printFolder = std::make_unique<TempFolder>();
        printTarget = printFolder->path() / "printer.out";
    }

    ProgramRig<HeadlessBackend> rig(catalogueDir, printTarget, parseKeyScript(keys).value(),
                                    options.mouse);
    const ScreenServices& screen = rig.screen;
    Program& program = rig.p;
    program.observer = options.observer;
    // An observer takes precedence: moment and zone are then ignored.
    if (!options.observer) {
        program.skyMoment = options.moment;
        program.momentZone = options.zone;
    }
    std::ostringstream errors;

    HeadlessRun run;
    run.exitStatus = runProgram(program, errors);
    run.errors = errors.str();
    run.state = program.state;
    run.stars = program.stars;
    run.palette = screen.palette();
    run.beeps = screen.beepCount();
    run.caption = screen.caption();
    run.labels = placedLabels(program);
    run.shownPage = screen.shownPage();
    run.activePage = screen.activePage();
    run.keyPolls = rig.backend.polls();
    for (int page = 0; page < kPageCount; ++page) {
        const std::uint8_t* pixels = screen.pagePixels(page);
        // Copied row by row, the order in which pixel() computes y * 640 + x.
        run.pages[page].assign(pixels, pixels + kScreenWidth * kScreenHeight);
    }
    run.text = decodeTextGrid(screen, run.shownPage);
    return run;
}

}  // namespace caelomap::testing
