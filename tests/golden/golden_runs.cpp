/*
 * Plays fixed key scripts through the program and boils what each leaves behind down to hashes
 * that can be compared with a stored list. Each script runs twice, as a separate process and
 * inside this one; the process supplies the files, the in-process run the raw screen pages, and
 * the two are checked against each other. Pictures are decoded before they are hashed, so a change
 * in compression alone does not alter a hash. The stored list is parsed into, and written from, a
 * map of script name to its outputs.
 */
#include "golden_runs.h"

#include <regex>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

#include "app/command_line.h"
#include "headless_harness.h"
#include "platform/machine/screen_services.h"
#include "png_reader.h"
#include "process_runner.h"

namespace caelomap::testing {

namespace {

// Shared by the three overhead scripts, so that they differ in their keys alone.
constexpr const char* kBerlinNight =
    "--observer Berlin --time 2027-01-02T22:00 --zone Europe/Berlin";

// clang-format off
const std::vector<GoldenScript> kScripts = {
    {"first_chart",      ""},
    {"grid_1deg",        "(grid) W 1 Enter"},
    {"grid_120deg_home", "(grid) Home"},
    {"grid_360deg",      "(grid) W 360 Enter (grid) H"},
    {"north_pole",       "(grid) F5 0 Enter 90 Enter 100 Enter"},
    {"south_pole",       "(grid) F5 12 Enter -90 Enter 100 Enter"},
    {"centre_0h",        "(grid) F5 0 Enter 10 Enter 90 Enter"},
    {"motion",           "(grid) F4 M idle 3 Space"},
    {"motion_grid",      "(grid) M (grid) idle 1 (grid) Space"},
    {"print",            "(grid) F9 ORI (grid) P"},
    {"f9_ori_draw",      "(grid) F6 F9 ORI"},
    {"identify_keys",    "(grid) F6 S Left Left Left Up Up S PgUp"},
    {"identify_clicks",  "(grid) F6 click 250 120 click 400 200 click 330 260", true},
    {"lookup_by_id",     "(grid) F8 alplyr (grid) F8 XXXXXX"},
    {"pan_zoom",         "(grid) F2 PgUp (grid) Left (grid) Up (grid) Del"},
    {"colour_list",      "(grid) F7 CYG F7 Enter"},
    {"help",             "(grid) F1"},
    {"restart",          "(grid) F9 LEO (grid) Alt-F1"},
    {"find_by_name",     "(grid) / Vega Enter (grid) Ctrl-F \"alp Ori\" Enter (grid) / betelgeuze Enter"},
    {"observer_time",    "(grid) F9 ORI (grid) N", false,
                         "--observer 52.52N,13.41E --time 2026-12-24T22:00Z"},
    {"deep_sky",         "(grid) F5 5.588 Enter -5.39 Enter 10 Enter (grid) S D (grid) D (grid) "
                         "/ \"Andromeda Galaxy\" Enter", false,
                         "--observer 52.52N,13.41E --time 2026-12-24T22:00Z"},
    {"print_pdf",        "(grid) F9 ORI (grid) F9 LEO (grid) P", false, "--print-format pdf"},
    {"screenshot_key",   "(grid) F9 ORI (grid) Ctrl-F5"},
    {"clock",            "(grid) ] (grid) T \"+1d\" Enter (grid) [ (grid) T xyz Enter "
                         "/ jupiter Enter (grid) S", false,
                         "--observer 52.52N,13.41E --time 2027-01-01T21:00Z --zone Europe/Berlin"},
    {"clock_motion",     "(grid) M (grid) idle 1 (grid) Space", false,
                         "--observer 33.87S,151.21E --time 2027-01-15T10:00Z --zone Australia/Sydney"},
    {"clock_geocentric", "(grid) F9 LEO (grid) ] (grid) P", false,
                         "--time 2027-01-01T21:00Z --zone UTC"},
    // The sky over Berlin: the whole horizon, compass, figures and names,
    // then the chart without them (H, F, L) and Orion with the horizon's line.
    {"overhead_berlin",  "(grid) Enter (grid)", false, kBerlinNight},
    {"overhead_layers_off", "(grid) H (grid) F (grid) L (grid)", false, kBerlinNight},
    {"overhead_orion",   "(grid) F9 ORI (grid)", false, kBerlinNight},
};
// clang-format on

constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Copies the attribute bytes as they are, without the palette, so a page's hash does not change
// when only the palette does.
std::string bytesOf(const std::vector<std::uint8_t>& pixels) {
    return {reinterpret_cast<const char*>(pixels.data()), pixels.size()};
}

// The RGB pixels of a PNG file, three bytes each, row by row ("" when it
// cannot be read).
std::string decodedPng(const std::filesystem::path& file) {
    const RgbImage image = readPngImage(file);
    std::string rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (const std::uint32_t pixel : image.pixels) {
        // Red lies in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xAA5500 gives the bytes
        // AA 55 00.
        rgb += static_cast<char>(pixel >> 16 & 0xFF);
        rgb += static_cast<char>(pixel >> 8 & 0xFF);
        rgb += static_cast<char>(pixel & 0xFF);
    }
    return rgb;
}

// The shown page of an in-process run as RGB through its palette.
std::string shownPageRgb(const HeadlessRun& run) {
    std::string rgb;
    rgb.reserve(run.pages[run.shownPage].size() * 3);
    for (const std::uint8_t attribute : run.pages[run.shownPage]) {
        // The page holds attributes, so each goes through the run's palette to an EGA colour. The
        // byte order must stay that of decodedPng, as runGoldenScript compares the two strings
        // directly.
        const Rgb colour = egaColourToRgb(run.palette[attribute]);
        rgb += static_cast<char>(colour.r);
        rgb += static_cast<char>(colour.g);
        rgb += static_cast<char>(colour.b);
    }
    return rgb;
}

// The options of a script as the in-process run takes them; its printer
// writes into `folder`, a PDF by the file's name where --print-format asks
// for one.
HeadlessOptions inProcessOptions(const GoldenScript& script, const std::filesystem::path& folder) {
    std::vector<std::string> words{"--headless"};
    std::istringstream options(script.options);
    // Words are split at white space with no regard to quotes, so an option value in kScripts must
    // not contain a space.
    for (std::string word; options >> word;) words.push_back(word);
    const CommandLine line = parseCommandLine(words);
    HeadlessOptions in;
    in.mouse = script.mouse;
    in.printTo = folder / (line.printFormat == PrintFormat::Pdf ? "print.pdf" : "print.out");
    in.observer = chooseObserver(line, nullptr, UtcMoment{});
    in.moment = chooseMomentWithoutPlace(line, in.observer);
    // With an observer, in.zone keeps its default. Of the scripts, only clock_geocentric names a
    // zone without giving an observer.
    if (!in.observer) in.zone = chooseZone(line, nullptr, "");
    return in;
}

// The screenshot the Ctrl-F5 key saved in `folder` (its name holds the
// moment), or "" when there is none.
std::filesystem::path savedScreenshot(const std::filesystem::path& folder) {
    // Folder entries come in no set order, so the result is definite only while a script saves a
    // single screenshot. The run's own shot.png lacks the prefix and is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("caelomap-") && name.ends_with(".png")) return entry.path();
    }
    return {};
}

// Standard error without the lines that report a saved screenshot, whose
// name holds the moment.
std::string withoutScreenshotReports(const std::string& errors) {
    std::istringstream lines(errors);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("caelomap: Saved caelomap-")) kept += line + "\n";
    return kept;
}

// Unpacks a zlib stream, or gives nothing when the data is damaged or ends too early.
std::optional<std::string> inflated(std::string_view compressed) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    // zlib's input pointer is not const by default, but inflate only reads through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    int status = Z_OK;
    // inflate returns Z_OK while there is more to do. The loop ends at Z_STREAM_END, or at an
    // error, which includes Z_BUF_ERROR when the input runs out before the stream does.
    while (status == Z_OK) {
        char chunk[65536];
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        // avail_out is the room left over, so only the part of the chunk that was filled is
        // appended.
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    // Released before the status is looked at, so the failing path frees the zlib state too.
    inflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace

// Reduces a PDF to its images: for each, the dictionary and the unpacked pixels, in file order.
// One unreadable image makes the whole result empty, so a partial picture is not returned.
std::string pdfPicture(std::string_view pdf) {
    // The regex iterators and the views below point into this copy, so it must outlive the loop.
    const std::string text(pdf);
    std::string picture;
    // [^>]* stops at the first ">", which keeps a match from running out of another object's
    // dictionary into an image's.
    const std::regex image(R"(<<([^>]*/Subtype /Image[^>]*)>>\s*stream\r?\n)");
    int images = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), image);
         it != std::sregex_iterator(); ++it) {
        // The length depends on the compressor, so it is dropped: "/Length 812" or "/Length 12 0
        // R" becomes one space, as does each run of white space.
        const std::string dictionary =
            std::regex_replace((*it)[1].str(), std::regex(R"(/Length \d+( 0 R)?|\s+)"), " ");
        const std::size_t start = static_cast<std::size_t>(it->position() + it->length());
        // An end of line before "endstream" is handed to inflated as well; it does no harm,
        // because inflate stops at the end of its own stream.
        const std::size_t end = text.find("endstream", start);
        if (end == std::string::npos) return "";
        const auto pixels = inflated(std::string_view(text).substr(start, end - start));
        if (!pixels) return "";
        picture += dictionary + "\n" + *pixels;
        ++images;
    }
    return images > 0 ? picture : "";
}

// Both runs take their keys from here, so they play the same script.
std::string GoldenScript::keyScript() const { return withGridPolls(keys); }

const std::vector<GoldenScript>& goldenScripts() { return kScripts; }

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = kFnvOffsetBasis;
    for (const char c : bytes) {
        // The cast matters where char is signed: byte 0xFF would otherwise widen to -1 and flip
        // all 64 bits instead of the low eight. The exclusive-or comes before the multiplication,
        // as FNV-1a requires.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned overflow wraps modulo 2^64, which the hash relies on.
        hash *= kFnvPrime;
    }
    return hash;
}

// Writes the hash as exactly 16 lower-case digits, leading zeros kept: 0x1f would be
// "000000000000001f".
std::string hashText(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uint64_t hash = fnv1a64(bytes);
    std::string text(16, '0');
    // Fills from the last digit backwards, four bits at a time, starting with the lowest.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[hash & 15];
    return text;
}

GoldenRun runGoldenScript(const GoldenScript& script) {
    TempFolder work;
    copyBundledCatalogue(work.path());
    work.write("keys", script.keyScript() + "\n");
    // The file names are relative to the process's working folder, work.path(), where they are
    // read back below. The script's own options come last.
    const std::string arguments = std::string("--headless") + (script.mouse ? " --mouse" : "") +
                                  " --keys keys --screenshot shot.png --text text.txt"
                                  " --state state.json --print-to print.out " +
                                  script.options;
    // Without TZ, as the in-process run reads no zone from the environment.
    const ProcessResult process = runProgramProcess(arguments, work.path(), "", "env -u TZ");

    // The printer's temporary files of the in-process run go to a folder of
    // their own, beside nothing of the command-line run's.
    TempFolder inProcessWork;
    // Declared outside the block because the results are needed after inFolder has ended.
    HeadlessRun run;
    {
        CurrentFolder inFolder(inProcessWork.path());
        run = runHeadless(script.keyScript(), work.path(),
                          inProcessOptions(script, inProcessWork.path()));
    }

    GoldenRun golden;
    golden.exitStatus = process.exitStatus;
    golden.inProcessExitStatus = run.exitStatus;
    golden.errors = withoutScreenshotReports(process.err);
    const std::string text = readWholeFile(work.path() / "text.txt");
    const std::string screenshot = decodedPng(work.path() / "shot.png");
    golden.sameText = text == run.text;
    // The check for an empty screenshot keeps a PNG that could not be read from counting as a
    // match with an empty page.
    golden.screenshotShowsShownPage = !screenshot.empty() && screenshot == shownPageRgb(run);

    // Only the two pages come from the in-process run; the other hashes are made from the files
    // the process left.
    golden.hashes["page0"] = hashText(bytesOf(run.pages[0]));
    golden.hashes["page1"] = hashText(bytesOf(run.pages[1]));
    golden.hashes["screenshot"] = hashText(screenshot);
    golden.hashes["text"] = hashText(text);
    golden.hashes["state"] = hashText(readWholeFile(work.path() / "state.json"));
    // Without a print job there is no "print" entry at all, rather than a hash of nothing;
    // "ctrl_f5" below works the same way.
    if (std::filesystem::exists(work.path() / "print.out")) {
        const std::string job = readWholeFile(work.path() / "print.out");
        // The process prints to print.out whatever the format, so a PDF is known by its first
        // bytes, not by its name. Other jobs are hashed byte for byte.
        golden.hashes["print"] = hashText(job.starts_with("%PDF-") ? pdfPicture(job) : job);
    }
    if (const auto saved = savedScreenshot(work.path()); !saved.empty())
        golden.hashes["ctrl_f5"] = hashText(decodedPng(saved));
    return golden;
}

// Reads lines of "script output hash" into a map and throws, naming the line, on one it cannot
// take. It checks only the number of words, not whether the script exists or the hash is well
// formed.
std::map<std::string, GoldenHashes> parseGoldenFile(const std::string& text) {
    std::map<std::string, GoldenHashes> goldens;
    std::istringstream lines(text);
    std::string line;
    // Skipped lines are counted too, so the number in an error is the one an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream words(line);
        std::string script, output, hash, extra;
        // Three words must be there and a fourth must not.
        if (!(words >> script >> output >> hash) || (words >> extra))
            throw std::runtime_error("golden file line " + std::to_string(number) +
                                     ": not \"script output hash\"");
        // emplace leaves an existing entry alone and reports false, so a repeated output is an
        // error instead of quietly replacing the first hash.
        if (!goldens[script].emplace(output, hash).second)
            throw std::runtime_error("golden file line " + std::to_string(number) + ": " + script +
                                     " " + output + " given twice");
    }
    return goldens;
}

// Writes the text that parseGoldenFile reads; the heading lines start with "#", so they are
// skipped there.
std::string formatGoldenFile(const std::map<std::string, GoldenHashes>& goldens) {
    std::string text =
        "# Golden outputs of the key scripts in tests/golden/golden_runs.cpp on the\n"
        "# bundled catalogue (FNV-1a 64). Regenerate with `make golden`; explain every\n"
        "# change to this file in its commit message.\n";
    // Going through kScripts keeps the file in the order of the table. A script without hashes is
    // left out, and so are hashes whose script is not in the table.
    for (const GoldenScript& script : kScripts) {
        const auto found = goldens.find(script.name);
        if (found == goldens.end()) continue;
        for (const auto& [output, hash] : found->second)
            text += script.name + " " + output + " " + hash + "\n";
    }
    return text;
}

// Built on the source folder given at compile time, so the list is found there whatever folder the
// tests run in.
std::filesystem::path goldenFile() {
    return std::filesystem::path(CAELOMAP_SOURCE_DIR) / "tests" / "golden" / "goldens.txt";
}

}  // namespace caelomap::testing
