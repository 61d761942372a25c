/*
 * Turns the argument list, together with environment values that the caller passes in as strings,
 * into a CommandLine, an optional Observer and a catalogue folder, and builds the help and hint
 * texts. parseCommandLine works in two passes: it first stores each value as plain text, then
 * converts the texts and throws UsageError for one it cannot accept. chooseObserver combines that
 * result with the environment, and chooseMomentWithoutPlace needs its answer, so it comes second.
 * The folder functions take a folder as usable when the star file exists in it, and a file-system
 * error counts as not found. No state is kept between calls.
 */
#include "app/command_line.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/place_names.h"
#include "chart_page/chart_page.h"
#include "control/key_bindings.h"
#include "core/version.h"
#include "sky/place_and_time.h"
#include "sky/time_zone.h"

namespace caelomap {

namespace {

// The presence of this one file stands for the whole catalogue in every folder test below; the
// other files are not looked for.
constexpr const char* kStarFile = "CAELOMAP.DAT";
// Must stay relative: joining a path that begins with a slash would discard the install prefix in
// front of it.
constexpr const char* kRelativeDataFolder = "share/caelomap";
// The link to the source tree's data/ that the build puts beside the program
// it builds (never installed).
constexpr const char* kBundledCatalogueLink = "bundled-catalogue";

// These three names are constants because each is used twice, in the option table and in the error
// text of readOption, and the two must agree.
constexpr const char* kObserverOption = "--observer";
constexpr const char* kTimeOption = "--time";
constexpr const char* kZoneOption = "--zone";

// Shown alone by usageText and inside helpText. It is not generated from kValueOptions, so a new
// option has to be added in both places.
constexpr const char* kUsage =
    "usage: caelomap [--observer LAT,LON|CITY] [--time WHEN] [--zone AREA/CITY]\n"
    "                [--print-to FILE] [--print-format auto|pcl|pdf] [--print-timeout SECONDS]\n"
    "                [--headless [--mouse] [--keys FILE] [--screenshot FILE.png]\n"
    "                 [--text FILE] [--state FILE.json] [--chart FILE.pdf|.svg|.png]]\n"
    "                [--chart-style paper|night]\n"
    "       caelomap --help | --version\n";

// The longest a print transfer may be given: a day.
constexpr double kLongestPrintTimeoutSeconds = 86400;
constexpr double kMillisecondsPerSecond = 1000;

// The values that are read once the whole line has been gone through, so
// that --help and --version win over any that cannot be read.
struct ValueTexts {
    // An unset text means the option was not given. A set one is never empty, because optionValue
    // refuses empty values.
    std::optional<std::string> printFormat;
    std::optional<std::string> printTimeout;
    std::optional<std::string> observer;
    std::optional<std::string> time;
    std::optional<std::string> chartStyle;
    std::optional<std::string> zone;
};

// The options that take a value: where the value goes (a file name to the
// command line as it is, any other value to be read later), what the value
// is and whether the option needs --headless.
struct ValueOption {
    // Compared as a whole with the part of the argument before any "=", so abbreviated option
    // names are not recognised.
    const char* name;
    // Exactly one of fileName and text is non-null in each row. parseCommandLine tests only
    // fileName and otherwise follows text, so a row with neither would dereference a null member
    // pointer.
    std::optional<std::string> CommandLine::*fileName;
    std::optional<std::string> ValueTexts::*text;
    // Completes the message "NAME needs ...", so it is worded as a noun phrase.
    const char* value;
    // A row with this set must also have fileName, since usesHeadlessOptions follows that pointer
    // without testing it.
    bool headlessOnly;
};

// clang-format off
constexpr ValueOption kValueOptions[] = {
    {"--keys", &CommandLine::keysFile, nullptr, "a file name", true},
    {"--screenshot", &CommandLine::screenshotFile, nullptr, "a file name", true},
    {"--text", &CommandLine::textFile, nullptr, "a file name", true},
    {"--state", &CommandLine::stateFile, nullptr, "a file name", true},
    {"--chart", &CommandLine::chartFile, nullptr, "a file name", true},
    {"--chart-style", nullptr, &ValueTexts::chartStyle, "paper or night", false},
    {"--print-to", &CommandLine::printTo, nullptr, "a file name", false},
    {"--print-format", nullptr, &ValueTexts::printFormat, "auto, pcl or pdf", false},
    {"--print-timeout", nullptr, &ValueTexts::printTimeout, "a number of seconds", false},
    {kObserverOption, nullptr, &ValueTexts::observer, "a value", false},
    {kTimeOption, nullptr, &ValueTexts::time, "a value", false},
    {kZoneOption, nullptr, &ValueTexts::zone, "a value", false},
};
// clang-format on

PrintFormat printFormatFrom(const std::string& word, const std::string& where) {
    if (const auto format = parsePrintFormat(word)) return *format;
    // `where` names the source of the word, the option or the environment variable, so that the
    // user knows which of the two to correct.
    throw UsageError(where + " must be auto, pcl or pdf, not " + word);
}

// Seconds above 0, at most a day, to whole milliseconds (at least one).
std::chrono::milliseconds printTimeLimitFrom(const std::string& text) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // No digits read leaves end at the start, and a trailing unit as in "30s" leaves it on the
    // "s"; both are refused. The comparisons are written negated so that NaN, which fails every
    // comparison, is refused too, while infinity fails the upper limit.
    if (end == text.c_str() || *end != '\0' || !(seconds > 0) ||
        !(seconds <= kLongestPrintTimeoutSeconds))
        throw UsageError(
            "--print-timeout needs a number of seconds above 0 and at most 86400, not " + text);
    // The range check above keeps the product at 86400000 or less, so rounding cannot overflow.
    // 1.5 gives 1500 ms; 0.0002 rounds to 0 and is raised to 1, so a positive limit never turns
    // into zero.
    const auto ms = std::llround(seconds * kMillisecondsPerSecond);
    return std::chrono::milliseconds(ms < 1 ? 1 : ms);
}

void resolvePrintSettings(CommandLine& line, const ValueTexts& texts,
                          const char* printFormatSetting) {
    // The option wins over the environment setting, which is then not even read, so a bad word in
    // the variable does no harm beside a good --print-format. An empty setting counts as unset,
    // and with neither given line.printFormat keeps its default.
    if (texts.printFormat)
        line.printFormat = printFormatFrom(*texts.printFormat, "--print-format");
    else if (printFormatSetting != nullptr && *printFormatSetting != '\0')
        line.printFormat = printFormatFrom(printFormatSetting, kPrintFormatVariable);
    if (texts.printTimeout) line.printTimeLimit = printTimeLimitFrom(*texts.printTimeout);
}

// Value is deduced from the reader function, so one template serves places, times and zones. A
// missing option gives nullopt without calling the reader; a text the reader refuses becomes a
// UsageError with the option, the text and the reader's reason.
template <typename Value>
std::optional<Value> readOption(const char* name, const std::optional<std::string>& text,
                                Parsed<Value> (*read)(std::string_view)) {
    if (!text) return std::nullopt;
    const Parsed<Value> reading = read(*text);
    if (!reading) throw UsageError(std::string(name) + " " + *text + ": " + reading.reason());
    return *reading;
}

// Independent of --headless, since the style also applies to chart pages made from the window.
// Without the option the default in CommandLine stands.
void resolveChartStyle(CommandLine& line, const ValueTexts& texts) {
    if (!texts.chartStyle) return;
    const auto style = parseChartPageStyle(*texts.chartStyle);
    if (!style) throw UsageError("--chart-style must be paper or night, not " + *texts.chartStyle);
    line.chartStyle = *style;
}

// Wraps the yes-or-no test of isKnownZone in the Parsed form that readOption expects. An accepted
// name is passed on exactly as written.
Parsed<std::string> readZone(std::string_view text) {
    if (isKnownZone(text)) return std::string(text);
    return ParseFailure{"not a zone of the time-zone database (such as Europe/Berlin)"};
}

// --observer, --time and --zone, which a run in the window takes as well.
void resolveSkySettings(CommandLine& line, const ValueTexts& texts) {
    if (const auto place = readOption(kObserverOption, texts.observer, readObserverPlace)) {
        line.observerPlace = place->place;
        // A place that brings no zone leaves placeZone unset instead of storing an empty name;
        // chooseObserver supplies the empty string later.
        if (!place->zone.empty()) line.placeZone = place->zone;
        line.placeName = place->name;
    }
    // The time stays in its written form here. Turning it into a moment may need the zone, which
    // can still come from the environment or the place, so chooseObserver and
    // chooseMomentWithoutPlace do that once chooseZone has decided.
    line.time = readOption(kTimeOption, texts.time, readWrittenTime);
    line.zone = readOption(kZoneOption, texts.zone, readZone);
}

const ValueOption* findValueOption(const std::string& name) {
    for (const auto& option : kValueOptions)
        if (name == option.name) return &option;
    // Null tells the caller that the option is unknown. A pointer that is returned refers to the
    // constant table and stays valid for the whole run.
    return nullptr;
}

// The value of the option `name` at `arguments[i]`: after its "=", or the
// next argument, which it then takes. None, or an empty one, is a UsageError
// that says the option needs `what`.
std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i,
                        const std::string& name, const char* what) {
    const std::string& argument = arguments[i];
    // Only the first "=" separates, so "--print-to=a=b" gives the value "a=b".
    const std::size_t equals = argument.find('=');
    std::string value;
    if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
        // Advancing the caller's index keeps the parse loop from reading the value again as an
        // argument. The value is taken whatever it begins with, which lets "--keys -" and a
        // southern latitude such as "-33.9,151.2" through.
        value = arguments[++i];
    }
    // Catches both an option at the end of the line, whose value was never set, and a form such as
    // "--keys=", which does not fall back to the next argument.
    if (value.empty()) throw UsageError(name + " needs " + what);
    return value;
}

// --mouse is tested apart because it takes no value and so has no row in the table. The other
// headless options count as used when their file name is set.
bool usesHeadlessOptions(const CommandLine& line) {
    if (line.mouse) return true;
    for (const auto& option : kValueOptions)
        if (option.headlessOnly && (line.*option.fileName).has_value()) return true;
    return false;
}

}  // namespace

// The first element is already treated as an option, so the caller must leave out the program's
// own name, which would be refused as an unexpected argument.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const char* printFormatSetting) {
    CommandLine line;
    ValueTexts texts;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Returns at once, with later arguments unseen and the stored texts unread:
        // "--print-timeout x --help" shows the help. An error in the form of an earlier argument,
        // such as an unknown option, has already been thrown by then.
        if (argument == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (argument == "--headless") {
            line.headless = true;
            continue;
        }
        if (argument == "--mouse") {
            line.mouse = true;
            continue;
        }
        // Without an "=" find returns npos, and substr then yields the whole argument.
        const std::string name = argument.substr(0, argument.find('='));
        // Switches match only in their exact form above, so "--headless=1" arrives here, finds no
        // row and is reported as unknown.
        const ValueOption* option = argument.starts_with("--") ? findValueOption(name) : nullptr;
        if (option == nullptr) {
            if (argument.starts_with("-")) throw UsageError("unknown option " + argument);
            throw UsageError("unexpected argument " + argument);
        }
        std::string value = optionValue(arguments, i, name, option->value);
        // Both branches are references to the same optional string type, so the duplicate test and
        // the assignment below serve file names and texts alike.
        auto& target = option->fileName != nullptr ? line.*option->fileName : texts.*option->text;
        // A repeated value option is an error, not a silent override. Repeating --headless or
        // --mouse changes nothing and is accepted.
        if (target.has_value()) throw UsageError(name + " is given twice");
        target = std::move(value);
    }
    resolveSkySettings(line, texts);
    // Checked after the loop, so --headless may stand before or after the options that depend on
    // it.
    if (!line.headless && usesHeadlessOptions(line))
        throw UsageError(
            "--mouse, --keys, --screenshot, --text, --state and --chart need --headless");
    resolvePrintSettings(line, texts, printFormatSetting);
    resolveChartStyle(line, texts);
    return line;
}

// The order is --zone, then the environment, then the zone of the place. An empty environment
// value counts as unset, and the result is empty when none of the three names a zone.
std::string chooseZone(const CommandLine& line, const char* environmentZone,
                       const std::string& placeZone) {
    if (line.zone) return *line.zone;
    if (environmentZone != nullptr && *environmentZone != '\0') return environmentZone;
    return placeZone;
}

std::optional<Observer> chooseObserver(const CommandLine& line, const char* environmentPlace,
                                       UtcMoment computerNow, const char* environmentZone) {
    // Place, zone and name travel as one set: all three come from the command line or all three
    // from the environment. Mixing them could pair one city's position with another's zone.
    std::optional<GeoPlace> place = line.observerPlace;
    std::string placeZone = line.placeZone.value_or("");
    std::string placeName = line.placeName;
    // The environment is consulted only when the command line gave no place, so a bad value there
    // goes unnoticed beside a valid --observer.
    if (!place && environmentPlace != nullptr && *environmentPlace != '\0') {
        const Parsed<ObserverPlace> reading = readObserverPlace(environmentPlace);
        if (!reading)
            throw UsageError(std::string(kObserverVariable) + "=" + environmentPlace + ": " +
                             reading.reason());
        place = reading->place;
        placeZone = reading->zone;
        placeName = reading->name;
    }
    // Without a place there is no Observer, even if --time was given; that time is picked up by
    // chooseMomentWithoutPlace.
    if (!place) return std::nullopt;
    const std::string zone = chooseZone(line, environmentZone, placeZone);
    std::optional<UtcMoment> setTime;
    // The written time is read in the zone just chosen. Without --time setTime stays empty, and
    // computerNow is handed over beside it in either case.
    if (line.time) setTime = momentOf(*line.time, zone);
    return Observer{*place, setTime, line.headless, computerNow, zone, placeName};
}

std::optional<UtcMoment> chooseMomentWithoutPlace(const CommandLine& line,
                                                  const std::optional<Observer>& observer,
                                                  const char* environmentZone) {
    // Yields a moment only when no observer exists, because an observer already carries the set
    // time. With no place there is no zone of a place either, hence the empty last choice below.
    if (observer || !line.time) return std::nullopt;
    return momentOf(*line.time, chooseZone(line, environmentZone, ""));
}

namespace {

// The key table as lines of the key names and what they do; keys in a row
// that do the same share a line.
std::string keysText() {
    constexpr std::size_t kNameColumns = 12;
    std::string text = "Keys (F1 shows them in the program):\n";
    const auto bindings = keyBindings();
    for (std::size_t i = 0; i < bindings.size();) {
        std::string names(bindings[i].name);
        std::size_t next = i + 1;
        // Only neighbouring rows are joined, so the order of the binding table decides the
        // grouping. Since next starts at i + 1, each round moves on by at least one row.
        for (; next < bindings.size() && bindings[next].description == bindings[i].description;
             ++next)
            names += " " + std::string(bindings[next].name);
        text += "  " + names;
        // Descriptions start in column 14, after two blanks and twelve for the names. "PgUp PgDn"
        // has 9 characters and gets 3 blanks; names of 12 or more would touch the description,
        // which then goes on a line of its own at the same indent.
        if (names.size() < kNameColumns)
            text += std::string(kNameColumns - names.size(), ' ');
        else
            text += "\n  " + std::string(kNameColumns, ' ');
        text += std::string(bindings[i].description) + "\n";
        i = next;
    }
    return text;
}

}  // namespace

std::string usageText() { return kUsage; }

std::string versionLine() { return "CAELOMAP " + std::string(kVersion); }

std::string helpText() {
    // versionLine gives a std::string on the left, which makes every following + an append; two
    // bare literals could not be added.
    return versionLine() +
           (": an interactive star-chart plotter. It draws a stereographic\n"
            "map of a region of the sky from a star catalogue, on an emulated 640 x 350\n"
            "16-colour EGA display, and lets you pan, zoom, identify stars, colour\n"
            "constellations, draw their figures and print the chart.\n"
            "\n") +
           kUsage +
           "\n"
           "Without --headless the chart opens in a window.\n"
           "  --headless          run without a window; keys come from a key script\n"
           "  --mouse             (headless) a mouse driver is present\n"
           "  --keys FILE         (headless) the key script; - reads standard input.\n"
           "                      Words separated by blanks, # starts a comment: Enter Esc\n"
           "                      Space Backspace Tab F1..F10 Alt-F1 Alt-F2 Home Up Down\n"
           "                      Left Right PgUp PgDn Del; click X Y (a left-button press\n"
           "                      at pixel X, Y); wheel X Y N (N wheel turns there);\n"
           "                      drag X1 Y1 X2 Y2; idle N (N polls without a key);\n"
           "                      \"text\" or any other word types its characters.\n"
           "                      Once the script is used up, the run ends at the next\n"
           "                      key poll that waits for a key (a grid is finished).\n"
           "  --screenshot FILE   (headless) at the end, the shown page as a 640 x 350 PNG\n"
           "  --text FILE         (headless) at the end, the text grid of the shown page\n"
           "                      (- writes to standard output)\n"
           "  --state FILE        (headless) at the end, the program state as JSON\n"
           "                      (- writes to standard output)\n"
           "  --chart FILE        (headless) at the end, the chart page: the field as a\n"
           "                      labelled vector chart on landscape paper, a PDF, SVG\n"
           "                      or PNG (150 dpi) by the name's extension\n"
           "  --chart-style paper|night\n"
           "                      the chart page black on white (default) or dark red\n"
           "                      on black, for --chart and C\n"
           "  --print-to FILE     write the print jobs to FILE instead of the printer\n"
           "  --print-format auto|pcl|pdf\n"
           "                      the form of a print job (default auto; the variable\n"
           "                      CAELOMAP_PRINT_FORMAT sets it too)\n"
           "  --print-timeout SECONDS\n"
           "                      give up a print job lp has not taken after this\n"
           "                      long (default 30)\n"
           "  --observer LAT,LON|CITY\n"
           "                      watch the sky from this place, in decimal degrees, north\n"
           "                      and east positive (52.52,13.41 or 52.52N,13.41E), or a\n"
           "                      city of the time-zone table (Berlin, New_York, \"New\n"
           "                      York\", Europe/Berlin), whose zone is then the default:\n"
           "                      the first chart and N show the whole sky overhead with\n"
           "                      the horizon. CAELOMAP_OBSERVER may hold it.\n"
           "  --time WHEN         the moment, ISO 8601 (2027-01-02T22:00, read in the\n"
           "                      time zone, or with Z or an offset from UTC:\n"
           "                      2027-01-02T21:00Z); default: the computer's clock.\n"
           "                      Headless, the clock stays at WHEN; in the window it\n"
           "                      runs on from there. Without a place the Sun, Moon and\n"
           "                      planets are shown as seen from the Earth's centre.\n"
           "  --zone AREA/CITY    the time zone times are shown and read in (default: TZ,\n"
           "                      else the city's of --observer, else the computer's)\n"
           "  --help              this text\n"
           "  --version           the version\n"
           "\n" +
           keysText() +
           "A left click identifies the star nearest to it. The mouse wheel zooms as\n"
           "PgUp and PgDn do about the sky under the pointer; a drag with the left\n"
           "button moves the chart with the pointer.\n"
           "\n"
           "With --observer or --time the chart has a moment and shows the Sun (a\n"
           "yellow disc), the Moon (a disc lit as its phase) and the planets (rings,\n"
           "larger when brighter) from ERFA. S and a click name them, with a place\n"
           "their altitude, azimuth and next rise (R), transit (T) and set (S) in\n"
           "local time; / finds them by name; [ and ] step the moment and T sets it.\n"
           "\n"
           "Files: the catalogue CAELOMAP.DAT, CAELOMAP.NAM, CAELOMAP.CON and\n"
           "CAELOMAP.LIN is read from the current directory; when CAELOMAP.DAT is not\n"
           "there, all four are read from the installed folder\n"
           "  " +
           installedCatalogueFolder().string() +
           "\n"
           "The deep-sky objects (D) are read from CAELOMAP.DSO in the same folder.\n"
           "\n"
           "Printing (P) writes the temporary files CAELOMAP.T1$ and CAELOMAP.T2$ in the\n"
           "current directory and sends the job to the system printer through lp, which\n"
           "honours PRINTER and LPDEST. With auto, CUPS is asked what the printer takes:\n"
           "a PCL printer or a raw queue gets the PCL raster job with lp -o raw, any\n"
           "other a captioned PDF of the chart through plain lp; when CUPS cannot be\n"
           "asked, the PCL job. --print-to FILE writes the job to FILE instead: a PDF\n"
           "when the name ends in .pdf (or with --print-format pdf), else the PCL job,\n"
           "added after what FILE holds. C prints the chart page as a PDF through plain\n"
           "lp, or into the --print-to FILE when that is a PDF.\n"
           "\n"
           "Exit status: 0 after a normal end; 1 after a fatal error (a missing catalogue\n"
           "file, no display for the window, an output that cannot be written); 2 for a\n"
           "usage error. See also the manual page caelomap(6).\n";
}

std::filesystem::path chooseCatalogueFolder(const std::filesystem::path& current,
                                            const std::vector<std::filesystem::path>& fallbacks) {
    std::error_code error;
    if (std::filesystem::exists(current / kStarFile, error)) return current;
    // The first fallback that holds the star file wins, so the order of the list is the order of
    // preference. Empty paths are skipped, since joined with the file name they would mean the
    // current directory again.
    for (const std::filesystem::path& folder : fallbacks)
        if (!folder.empty() && std::filesystem::exists(folder / kStarFile, error)) return folder;
    // Nothing was found, yet a folder is still returned, so the result alone does not tell the
    // caller that the search failed.
    return current;
}

std::string missingCatalogueHint(const std::filesystem::path& current,
                                 const std::vector<std::filesystem::path>& fallbacks) {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::weakly_canonical(current, error);
    // When the path cannot be resolved, it is shown as it was passed in, so the hint still names
    // the place.
    std::string hint = std::string("caelomap: ") + kStarFile + " was looked for in\n  " +
                       (error ? current : here).string() + " (the current directory)\n";
    for (const std::filesystem::path& folder : fallbacks)
        if (!folder.empty()) hint += "  " + folder.string() + "\n";
    hint +=
        "Start caelomap in a directory that holds CAELOMAP.DAT, CAELOMAP.NAM, CAELOMAP.CON\n"
        "and CAELOMAP.LIN, or install them (cmake --install, or make install).\n";
    return hint;
}

// The installed folder is where the build was configured to install; a
// program installed under another prefix (cmake --install --prefix) finds its
// files beside itself, in ../share/caelomap.
std::filesystem::path installedCatalogueFolder() {
    std::filesystem::path configured = CAELOMAP_INSTALLED_DATA_DIR;
    std::error_code error;
    if (std::filesystem::exists(configured / kStarFile, error)) return configured;
    // On Linux this link leads to the running executable itself, whatever directory or symbolic
    // link it was started from. Where it cannot be read, error is set and the configured folder is
    // returned.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // The first parent_path drops the program's name and the second its directory:
        // /opt/sky/bin/caelomap gives /opt/sky/share/caelomap.
        std::filesystem::path besideProgram =
            program.parent_path().parent_path() / kRelativeDataFolder;
        if (std::filesystem::exists(besideProgram / kStarFile, error)) return besideProgram;
    }
    // Also the answer when neither folder holds the star file, so callers must not take the result
    // as proof of a catalogue; helpText just prints it.
    return configured;
}

std::filesystem::path bundledCatalogueFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path bundled = program.parent_path() / kBundledCatalogueLink;
    // The star file is tested through the link, so a link whose target is gone gives an empty
    // path, the sign for "none" that catalogueFallbacks checks.
    return std::filesystem::exists(bundled / kStarFile, error) ? bundled : std::filesystem::path();
}

std::vector<std::filesystem::path> catalogueFallbacks() {
    // The installed folder goes first, so it is preferred to the bundled one. It is listed even
    // when it holds no catalogue, which lets missingCatalogueHint name it among the places
    // searched.
    std::vector<std::filesystem::path> fallbacks{installedCatalogueFolder()};
    if (std::filesystem::path bundled = bundledCatalogueFolder(); !bundled.empty())
        fallbacks.push_back(std::move(bundled));
    return fallbacks;
}

}  // namespace caelomap
