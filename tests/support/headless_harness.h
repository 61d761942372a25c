// Runs the real program in-process on the headless backend: a key script in,
// the state, the star table and the shown page out. Also writes small
// catalogue fixtures into a fresh temporary folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/chart_state.h"
#include "core/observer.h"
#include "core/star_table.h"
#include "labels/label_layer.h"

namespace caelomap {
class ScreenServices;
}

namespace caelomap::testing {

// A fresh, empty temporary folder, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes `contents` to the file `name` in the folder.
    void write(const std::string& name, const std::string& contents) const;

private:
    std::filesystem::path path_;
};

// Makes `folder` the current directory for the life of the object (the
// printer's temporary files are written there), then goes back.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// One 28-character star record: identifier, RA hours and tenths of minutes,
// declination sign, degrees and minutes, magnitude (one decimal, right-aligned
// in four columns), and six trailing blanks.
std::string starRecord(const std::string& id, int raHours, int raTenthMinutes, char decSign,
                       int decDegrees, int decMinutes, double magnitude);

// Index of the first star with identifier `id` in the table, or 0.
inline int starIndex(const StarTable& stars, const std::string& id) {
    for (int k = 1; k <= stars.starCount; ++k) {
        if (stars.starId[k] == id) return k;
    }
    return 0;
}

// Writes the four catalogue files (each text as given; records end in "\n").
struct CatalogueFiles {
    std::vector<std::string> stars;
    std::vector<std::string> names;
    std::vector<std::string> constellations;
    std::vector<std::string> figures;
};
void writeCatalogue(const TempFolder& folder, const CatalogueFiles& files);

// Row r (1-43) of the --text decoding of `page`: its 80 characters (UTF-8),
// and its 80 attribute marks.
std::string decodedTextRow(const ScreenServices& screen, int page, int row);
std::string decodedColourRow(const ScreenServices& screen, int page, int row);

// A full grid polls the keyboard once before each of its 35 circles.
constexpr int kGridPolls = 35;
// `keys` (the --keys syntax) with each word "(grid)" written out as the
// kGridPolls empty polls of a full grid, so that keys typed after a plot are
// not taken (and dropped) by its grid.
std::string withGridPolls(std::string keys);

// The folder of the bundled catalogue, data/ in the source tree.
std::filesystem::path bundledCatalogue();
// Copies the four files of the bundled catalogue into `folder`.
void copyBundledCatalogue(const std::filesystem::path& folder);

struct HeadlessRun {
    int exitStatus = 0;
    std::string errors;  // what the run wrote to standard error
    ChartState state;
    StarTable stars;
    std::array<std::uint8_t, 16> palette{};
    int beeps = 0;
    std::string caption;              // for the window's title bar
    std::vector<PlacedLabel> labels;  // the names the last plot placed
    int shownPage = 0;
    int activePage = 0;
    long keyPolls = 0;  // key polls the script answered (its end is not counted)
    std::array<std::vector<std::uint8_t>, 2> pages;  // 640 x 350 attributes each
    std::string text;                                // the --text decoding of the shown page

    int pixel(int x, int y) const { return pages[shownPage][y * 640 + x]; }
    int pixelOnPage(int page, int x, int y) const { return pages[page][y * 640 + x]; }
    // Row r (1-43) of the decoded text grid, 80 characters (UTF-8), and its
    // 80 attribute marks.
    std::string textRow(int row) const;
    std::string colourRow(int row) const;
};

inline int starIndex(const HeadlessRun& run, const std::string& id) {
    return starIndex(run.stars, id);
}

struct HeadlessOptions {
    bool mouse = false;
    std::filesystem::path printTo;     // empty: a file in a temporary folder
    std::optional<Observer> observer;  // --observer and --time
    std::optional<UtcMoment> moment;   // --time without --observer
    std::string zone;                  // --zone without --observer
};

// Runs the program on the catalogue in `catalogueDir` with the key script
// `keys` (the --keys syntax).
HeadlessRun runHeadless(const std::string& keys, const std::filesystem::path& catalogueDir,
                        const HeadlessOptions& options = {});

}  // namespace caelomap::testing
