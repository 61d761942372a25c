// The command line of the caelomap program and its help texts.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/chart_page_style.h"
#include "core/observer.h"
#include "print/print_format.h"
#include "print/printers.h"
#include "sky/place_and_time.h"

namespace caelomap {

// The environment variable that chooses the print format when the command
// line does not.
inline constexpr const char* kPrintFormatVariable = "CAELOMAP_PRINT_FORMAT";
// The environment variable that holds the observer's place when --observer
// does not.
inline constexpr const char* kObserverVariable = "CAELOMAP_OBSERVER";

struct CommandLine {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    bool headless = false;
    bool mouse = false;                   // headless: a mouse driver is present
    std::optional<std::string> keysFile;  // "-" is standard input
    std::optional<std::string> screenshotFile;
    std::optional<std::string> textFile;
    std::optional<std::string> stateFile;
    std::optional<std::string> printTo;    // in the window too
    std::optional<std::string> chartFile;  // --chart: the chart page at the end
    // From --chart-style: the inks of the chart page (--chart and C).
    ChartPageStyle chartStyle = ChartPageStyle::Paper;
    // From --print-format, else the environment variable, else Auto.
    PrintFormat printFormat = PrintFormat::Auto;
    // From --print-timeout.
    std::chrono::milliseconds printTimeLimit = kDefaultPrintTimeLimit;
    std::optional<GeoPlace> observerPlace;  // --observer LAT,LON or CITY
    std::optional<std::string> placeZone;   // the zone of --observer CITY
    std::string placeName;                  // the city of --observer CITY; empty for LAT,LON
    std::optional<WrittenTime> time;        // --time WHEN
    std::optional<std::string> zone;        // --zone AREA/CITY, a zone of the database
};

// A command line the program cannot run with; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. --help and --version are acted
// on where they stand; an unknown option, a missing value, a value option
// given twice, a stray argument or a headless option without --headless is a
// UsageError. Values may follow as the next argument or after "=".
// `printFormatSetting` is the environment variable's value (nullptr when it
// is not set); a print format, time limit, place or moment that is not one is
// a UsageError. Those values are read only after the whole line, so --help
// and --version win over any of them, and over the environment.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const char* printFormatSetting = nullptr);

// The time zone of a run: --zone, else the environment's TZ
// (`environmentZone`, null or empty when it is not set), else the zone of
// the observer's city (`placeZone`), else the computer's (empty).
std::string chooseZone(const CommandLine& line, const char* environmentZone,
                       const std::string& placeZone);

// The observer the run starts with: the place of --observer, else that of
// the environment's CAELOMAP_OBSERVER (`environmentPlace`, null or empty when
// it is not set), the zone of chooseZone, and the clock, set by --time (read
// in that zone when it has no offset) and standing still in a headless run,
// started at `computerNow`. None without a place. An unreadable environment
// value is a UsageError.
std::optional<Observer> chooseObserver(const CommandLine& line, const char* environmentPlace,
                                       UtcMoment computerNow,
                                       const char* environmentZone = nullptr);

// The chart's moment of a run without a place: that of --time, or none. With
// an observer the observer's clock gives it at start-up.
// A --time without an offset is read in the zone of chooseZone.
std::optional<UtcMoment> chooseMomentWithoutPlace(const CommandLine& line,
                                                  const std::optional<Observer>& observer,
                                                  const char* environmentZone = nullptr);

// The synopsis printed with a usage error.
std::string usageText();
// What --help prints.
std::string helpText();
// What --version prints, without the line end.
std::string versionLine();

// The folder the four catalogue files are read from: `current` when it holds
// CAELOMAP.DAT (or anything of that name), else the first of `fallbacks`
// that holds it, else `current`, so that the loader reports the missing file
// there.
std::filesystem::path chooseCatalogueFolder(const std::filesystem::path& current,
                                            const std::vector<std::filesystem::path>& fallbacks);

// What a run whose catalogue is missing adds on standard error: where it
// looked, and what to do.
std::string missingCatalogueHint(const std::filesystem::path& current,
                                 const std::vector<std::filesystem::path>& fallbacks);

// The folder the program installs its catalogue files in.
std::filesystem::path installedCatalogueFolder();

// The source tree's data/ for a program run from its build tree (through the
// link the build puts beside it); empty for any other program.
std::filesystem::path bundledCatalogueFolder();

// Where the catalogue is looked for when the current directory has none: the
// installed folder, then the bundled catalogue of a program in its build tree.
std::vector<std::filesystem::path> catalogueFallbacks();

}  // namespace caelomap
