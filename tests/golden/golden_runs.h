// Golden outputs: key scripts run on the bundled catalogue, through the built
// program on the command line and in-process, and the hashes of what each
// run leaves behind (both display pages, the screenshot, the text dump, the
// state and the print job). tests/golden/goldens.txt holds the hashes the
// program gave when they were last accepted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace caelomap::testing {

struct GoldenScript {
    std::string name;  // one word: the first column of the golden file
    std::string keys;  // the --keys syntax; "(grid)" lets a grid finish
    bool mouse = false;
    // Further options of both runs: --observer and --time, and --print-format.
    std::string options = {};
    // The script as the program reads it, "(grid)" written out.
    std::string keyScript() const;
};

// The scripts, in the order of the golden file.
const std::vector<GoldenScript>& goldenScripts();

// The outputs of one script: output name ("page0", "text", ...) to its hash.
using GoldenHashes = std::map<std::string, std::string>;

struct GoldenRun {
    GoldenHashes hashes;
    int exitStatus = -1;           // of the command-line run
    int inProcessExitStatus = -1;  // of the in-process run
    std::string errors;            // the command-line run's standard error, less Ctrl-F5's reports
    // The two runs agree: the same text dump, and the screenshot shows the
    // in-process run's shown page through its palette.
    bool sameText = false;
    bool screenshotShowsShownPage = false;
};

// Runs `script` both ways in a fresh folder holding a copy of the bundled
// catalogue.
GoldenRun runGoldenScript(const GoldenScript& script);

// What a PDF print shows, whatever the moment and the machine: each image's
// dictionary and inflated pixels. Left out are the caption, which names the
// time of printing, the file's creation date, and the paper, which follows
// the printer's default medium and the locale; the print tests check those.
// "" when `pdf` has no image or one cannot be inflated.
std::string pdfPicture(std::string_view pdf);

// FNV-1a, 64 bits, as 16 lower-case hex digits.
std::uint64_t fnv1a64(std::string_view bytes);
std::string hashText(std::string_view bytes);

// The golden file: script name to its outputs' hashes. Blank lines and lines
// starting with "#" are skipped; every other line is "script output hash".
std::map<std::string, GoldenHashes> parseGoldenFile(const std::string& text);
std::string formatGoldenFile(const std::map<std::string, GoldenHashes>& goldens);

// tests/golden/goldens.txt in the source tree.
std::filesystem::path goldenFile();

}  // namespace caelomap::testing
