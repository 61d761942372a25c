// Loading the four catalogue files at start-up: the progress messages on the
// otherwise empty screen, the mouse detection between the first two, the
// star records with their format-error report, and the three text tables.
#include "catalogue/catalogue_loader.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/centred_line.h"
#include "furniture/coloured_text.h"
#include "platform/machine/rounding.h"

namespace caelomap {
namespace {

constexpr int kFirstMessageRow = 2;
constexpr int kTitleColour = 15;
constexpr int kMouseFoundColour = 10;
constexpr int kLoadingColour = 4;

constexpr double kTenthsPerHour = 600;  // RA minutes are given in tenths
constexpr double kMinutesPerDegree = 60;
constexpr double kMagnitudeCodeScale = 10;
constexpr int kFirstFileFigureEntry = 2;  // entry 1 is the built-in Big Dipper

constexpr std::string_view kPleaseWait = "Loading CAELOMAP data files ... PLEASE WAIT";
constexpr std::string_view kMousePresent = "Mouse Driver is present";
constexpr std::string_view kMouseMissing = "Mouse Driver NOT found (or disabled)";
constexpr std::string_view kLoadingStars = "Loading Star Data into Memory from ";
constexpr std::string_view kLoadingNames = "Loading Star Names into Memory from ";
constexpr std::string_view kLoadingConstellations = "Loading Constellation Names into Memory from ";
constexpr std::string_view kLoadingFigures = "Loading Constellation Lines into Memory from ";
constexpr std::string_view kFormatError = ":  DATA FORMAT ERROR IN LINE";
constexpr std::string_view kTableFull = ":  TABLE FULL AT";
constexpr std::string_view kRecordsNotLoaded = "RECORDS NOT LOADED";

void lineEnds(Program& p, int count) {
    for (int i = 0; i < count; ++i) p.screen.writeText("", true);
}

// Polls the keyboard until a key comes; the key means nothing here.
void waitForKey(Program& p) {
    do {
        p.state.keyText = p.screen.pollKey();
    } while (p.state.keyText.empty());
}

// A file held more records than its table: the rest was not read. Reported
// once, like a format error, so that it is seen before the chart comes up.
void reportTableFull(Program& p, const std::string& fileName, int capacity, long ignored) {
    p.screen.setTextColour(kMessageColour);
    p.screen.writeText(fileName + std::string(kTableFull), false);
    p.screen.writeNumber(capacity);
    p.screen.writeText("ENTRIES,", false);
    p.screen.writeNumber(static_cast<double>(ignored));
    p.screen.writeText(kRecordsNotLoaded, true);
    waitForKey(p);
    p.screen.setTextColour(kPlainColour);
}

long countRemainingRecords(RecordReader& reader) {
    long count = 0;
    for (std::string_view record; reader.next(record);) ++count;
    return count;
}

void storeStar(Program& p, int i, std::string_view record) {
    const StarRecordFields f = parseStarRecord(record);
    StarTable& t = p.stars;
    const float hours = static_cast<float>(f.raHours + f.raTenths / kTenthsPerHour);
    t.starRa[i] = static_cast<float>(static_cast<double>(hours) * kRadiansPerHourDouble);
    const double sign = f.decNegative ? -1.0 : 1.0;
    const float degrees =
        static_cast<float>(sign * (f.decDegrees + f.decMinutes / kMinutesPerDegree));
    t.setDeclination(i, static_cast<float>(static_cast<double>(degrees) * p.state.degToRad));
    t.starMagCode[i] = roundToInt16(f.magnitude * kMagnitudeCodeScale);
    t.starId[i].assign(f.id);
    t.starColour[i] = kPlainStarColour;
}

// Every record is read to the end of the file: a malformed one is reported
// wherever it stands, since it would never have taken an entry; only star
// records that find the table full count as not loaded, reported once at
// the end.
void loadStars(Program& p, const std::string& text) {
    RecordReader reader(text);
    int i = 1;
    int recordNumber = 0;
    long notLoaded = 0;
    for (std::string_view record; reader.next(record);) {
        ++recordNumber;
        if (record.size() != kStarRecordLength) {
            reportFormatError(p, p.state.starFileName, recordNumber);
        } else if (i > kStarBound) {
            ++notLoaded;
        } else {
            storeStar(p, i++, record);
        }
    }
    p.stars.starCount = static_cast<std::int16_t>(i - 1);
    if (notLoaded > 0) reportTableFull(p, p.state.starFileName, kStarBound, notLoaded);
}

// Reads the records of a text file into table entries first, first + 1, ...
// up to `last`; returns the index of the last entry filled (first - 1 when
// the file is empty). Every record of a text file, an empty one too, takes
// an entry, so all records past the last entry count as not loaded.
int loadTextTable(Program& p, const std::string& fileName, const std::string& text,
                  std::vector<std::string>& table, int first, int last) {
    RecordReader reader(text);
    int i = first;
    for (std::string_view record; reader.next(record);) {
        table[i].assign(record);
        if (++i > last) {
            const long rest = countRemainingRecords(reader);
            if (rest > 0) reportTableFull(p, fileName, last - first + 1, rest);
            break;
        }
    }
    return i - 1;
}

// "Loading ... from FILE" in its colour, as a centred line after `lineEndsFirst` line ends.
// The designations file lies beside the four; a catalogue without it is
// searched by its names and identifiers alone.
constexpr std::string_view kDesignationFileName = "CAELOMAP.DES";
constexpr std::size_t kIdLength = 6;
constexpr std::size_t kFormAt = kIdLength + 1;
constexpr std::size_t kTextAt = kFormAt + 2;

// Records of "identifier form text", form D or N; comment lines start with
// "#"; a record of a star the table does not hold is left out.
void loadDesignations(Program& p) {
    StarTable& t = p.stars;
    t.searchTexts.clear();
    const std::filesystem::path file = p.catalogueDirectory / kDesignationFileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return;
    std::string text;
    readCatalogueFile(file, text);
    std::unordered_map<std::string_view, int> firstOfId;
    for (int k = t.starCount; k >= 1; --k) firstOfId[t.starId[k]] = k;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (line.size() <= kTextAt || line[0] == '#' || line[kIdLength] != ' ') continue;
        const char form = line[kFormAt];
        if ((form != 'D' && form != 'N') || line[kFormAt + 1] != ' ') continue;
        const auto star = firstOfId.find(line.substr(0, kIdLength));
        if (star == firstOfId.end()) continue;
        t.searchTexts.push_back({star->second, form == 'D' ? NameForm::Designation : NameForm::Name,
                                 std::string(line.substr(kTextAt))});
    }
}

void announce(Program& p, int lineEndsFirst, std::string_view what, const std::string& fileName) {
    p.screen.setTextColour(kLoadingColour);
    lineEnds(p, lineEndsFirst);
    writeCentredLine(p, std::string(what) + fileName);
}

}  // namespace

void reportFormatError(Program& p, const std::string& fileName, int recordNumber) {
    p.screen.setTextColour(kMessageColour);
    p.screen.writeText(fileName + std::string(kFormatError), false);
    p.screen.writeNumber(recordNumber);
    p.screen.writeText("", true);
    waitForKey(p);
    p.screen.setTextColour(kPlainColour);
}

void loadCatalogue(Program& p) {
    ChartState& s = p.state;
    StarTable& t = p.stars;
    if (!t.allocated()) t.allocate();
    std::string text;

    p.screen.setTextColour(kTitleColour);
    p.screen.moveCursor(kFirstMessageRow, centredColumn(kPleaseWait.size()), false);
    p.screen.writeText(kPleaseWait, true);

    detectMouse(p);
    const bool mouse = s.mouseActive == 1;
    p.screen.setTextColour(mouse ? kMouseFoundColour : kMessageColour);
    lineEnds(p, 1);
    writeCentredLine(p, std::string(mouse ? kMousePresent : kMouseMissing));
    lineEnds(p, 2);

    announce(p, 0, kLoadingStars, s.starFileName);
    readCatalogueFile(p.catalogueDirectory / s.starFileName, text);
    loadStars(p, text);
    s.catalogueLoaded = kCatalogueLoadedMark;

    announce(p, 1, kLoadingNames, s.nameFileName);
    p.screen.setTextColour(kPlainColour);
    readCatalogueFile(p.catalogueDirectory / s.nameFileName, text);
    t.properNameCount = static_cast<std::int16_t>(
        loadTextTable(p, s.nameFileName, text, t.properNames, 1, kProperNameBound));

    announce(p, 1, kLoadingConstellations, s.constFileName);
    p.screen.setTextColour(kPlainColour);
    readCatalogueFile(p.catalogueDirectory / s.constFileName, text);
    t.constellationCount = static_cast<std::int16_t>(
        loadTextTable(p, s.constFileName, text, t.constellationNames, 1, kConstellationNameBound));

    announce(p, 1, kLoadingFigures, s.figureFileName);
    lineEnds(p, 2);
    p.screen.setTextColour(kPlainColour);
    t.figureLines[1] = kBuiltInFigure;
    readCatalogueFile(p.catalogueDirectory / s.figureFileName, text);
    const int lastFigure = loadTextTable(p, s.figureFileName, text, t.figureLines,
                                         kFirstFileFigureEntry, kFigureLineBound);
    t.figureCount = static_cast<std::int16_t>(lastFigure + 1);
    loadDesignations(p);
}

}  // namespace caelomap
