// Constellation selection: the F7, F9 and F10 prompt and its key loop, the
// colouring of a constellation in one of six rotating slot colours, the
// re-centring on it, the paged constellation list, and the constellation's
// name on the status row after the redraw.
#include "lookup/constellations.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "chart/projection.h"
#include "chart/star_glyph.h"
#include "chart/star_plot.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"
#include "platform/machine/key_tokens.h"

namespace caelomap {
namespace {

constexpr Integer kSingleColour = 14;  // F10 and start-up: yellow, recorded in slot 1
constexpr std::size_t kAbbreviationLength = 3;
constexpr std::size_t kAbbreviationStart = 3;  // characters 4-6 of a star identifier

constexpr float kRaSpanThreshold = 12.0f;  // hours: beyond it the midpoint may miss the stars
constexpr float kMinimumWidthAfterCentring = 90.0f;

// Prompt layout on the status row.
constexpr int kPromptEntryColumn = 23;

// Colours of the failure message.
constexpr int kFailureTextColour = 4;

// List screen layout.
constexpr int kListColumns = 3;
constexpr int kListColumnPitch = 25;
constexpr int kRowsPerListColumn = 18;
constexpr int kFirstEntryRow = 3;
constexpr int kEntryRowOffset = 4;  // row counter r >= 2 stands on text row r + 4
constexpr int kAbbreviationColour = 6;
constexpr int kFirstEntryColour = 2;
constexpr int kEntryColour = 7;
constexpr int kPtolemaicMarkColour = 1;
constexpr char kPageBreakMark = '*';
constexpr char kPtolemaicMark = '*';
constexpr int kFooterNoteRow = 24;
constexpr int kFooterPromptRow = 27;
constexpr int kFooterNoteColour = 2;
constexpr int kFooterBlankWidth = 75;
constexpr int kFooterCursorFirstScanLine = 7;
constexpr int kFooterCursorLastScanLine = 8;
constexpr int kFooterReturnColour = 12;

constexpr int kConstellationNameColour = 2;

Integer targetColour(const ChartState& s) {
    return s.colourSlot == 0 ? kSingleColour : static_cast<Integer>(kSlotColourBase - s.colourSlot);
}

// Whether characters 4-6 of the identifier are the abbreviation (compared in
// place: this runs for every star of every application).
bool carriesAbbreviation(const std::string& starId, const std::string& abbreviation) {
    if (starId.size() <= kAbbreviationStart) return abbreviation.empty();
    return starId.compare(kAbbreviationStart, kAbbreviationLength, abbreviation) == 0;
}

// Every character of the token upper-cased.
KeyToken upperCasedToken(KeyToken token) {
    for (char& c : token) c = upperCased(c);
    return token;
}

// A matching star's direction: right ascension in hours, declination in radians.
struct StarDirection {
    float raHours;
    float decRad;
};

// The extremes of the matching stars' positions, hours and radians, and the
// stars' directions.
struct Extent {
    float minRa = 24.0f;
    float maxRa = 0.0f;
    float minDec = 90.0f;  // compared against radians: the first star replaces it
    float maxDec = -90.0f;
    std::vector<StarDirection> directions;

    void take(float ra, float dec) {
        if (ra < minRa) minRa = ra;
        if (ra > maxRa) maxRa = ra;
        if (dec < minDec) minDec = dec;
        if (dec > maxDec) maxDec = dec;
        directions.push_back({ra, dec});
    }
};

// The right ascension (hours, 0 to 24) of the mean of the stars' unit
// vectors: right for stars on both sides of 0 h and for stars spread round a
// pole alike. Stars whose vectors cancel give 0 h.
float meanRightAscension(const std::vector<StarDirection>& directions) {
    double x = 0.0;
    double y = 0.0;
    for (const StarDirection& d : directions) {
        const double alpha = d.raHours * kTrueRadiansPerHour;
        const double cosDec = std::cos(static_cast<double>(d.decRad));
        x += cosDec * std::cos(alpha);
        y += cosDec * std::sin(alpha);
    }
    double hours = std::atan2(y, x) / kTrueRadiansPerHour;
    if (hours < 0.0) hours += kHoursPerDay;
    const auto centre = static_cast<float>(hours);
    return centre < kHoursPerDay ? centre : 0.0f;  // a whisker under 24 h rounds up to it
}

// Colours the stars of `selectedConst` in colour t, turning white whatever held
// t before (and every star in single-colour mode). Returns the match count.
Integer colourStars(Program& p, Integer t, Extent& extent) {
    const ChartState& s = p.state;
    StarTable& st = p.stars;
    Integer matches = 0;
    for (int k = 1; k <= st.starCount; ++k) {
        if (s.colourSlot == 0) st.starColour[k] = kPlainStarColour;
        if (st.starColour[k] == t) st.starColour[k] = kPlainStarColour;
        if (carriesAbbreviation(st.starId[k], s.selectedConst)) {
            st.starColour[k] = t;
            ++matches;
            if (s.colourOnly != 1) extent.take(st.starRa[k] / kRadiansPerHour, st.starDec[k]);
        }
    }
    return matches;
}

void recordInSlots(ChartState& s) {
    if (s.colourSlot == 0) {
        s.colourSlotConst[1] = s.selectedConst;
        for (int j = 2; j <= kColourSlotBound; ++j) s.colourSlotConst[j] = kEmptySlot;
        return;
    }
    for (int j = 1; j <= kColourSlotBound; ++j) {
        if (s.colourSlotConst[j] == s.selectedConst) s.colourSlotConst[j] = kEmptySlot;
    }
    s.colourSlotConst[s.colourSlot] = s.selectedConst;
}

void chooseNameToShow(Program& p) {
    ChartState& s = p.state;
    const StarTable& st = p.stars;
    for (int k = 1; k <= st.constellationCount; ++k) {
        if (st.constellationNames[k].compare(0, kAbbreviationLength, s.selectedConst) == 0) {
            s.constNameToShow = static_cast<Integer>(k);
            break;
        }
    }
    // The start-up chart carries the title screen instead of the name.
    if (s.firstPass == 1) s.constNameToShow = 0;
}

void advanceSlot(ChartState& s) {
    if (s.colourSlot == 0) {
        s.colourSlot = 2;  // single-colour mode used slot 1
        return;
    }
    s.colourSlot = static_cast<Integer>(s.colourSlot + 1);
    if (s.colourSlot > kColourSlotBound) s.colourSlot = 1;
}

// F9, F10 and start-up: centre on the constellation, at least 90 degrees wide.
void centreOn(Program& p, const Extent& extent) {
    ChartState& s = p.state;
    if (extent.maxRa - extent.minRa > kRaSpanThreshold) {
        // The stars straddle 0 h or surround a pole: the midpoint of the
        // extremes could fall on the far side of the sky from them.
        s.centreRaHours = meanRightAscension(extent.directions);
    } else {
        s.centreRaHours = (extent.minRa + extent.maxRa) / 2.0f;
    }
    s.centreDecDeg = (extent.minDec + extent.maxDec) / (2.0f * s.degToRad);
    if (s.fieldWidthDeg < kMinimumWidthAfterCentring) s.fieldWidthDeg = kMinimumWidthAfterCentring;
}

void reportNoStars(Program& p) {
    clearStatusLine(p);
    writeInColour(p, kFailureTextColour, "No stars for ");
    writeInColour(p, kMessageColour, p.state.selectedConst);
    writeInColour(p, kFailureTextColour, ", please enter a valid constellation!");
    p.screen.beep();
    p.screen.beep();
    p.state.selectedConst.clear();
    listConstellations(p);
}

// Takes back the last letter typed; the cursor mark goes off with it.
void eraseLastLetter(Program& p) {
    p.screen.eraseLastCharacter();
    p.screen.moveCursor(p.screen.cursorRow(), p.screen.cursorColumn(), false);
    p.state.selectedConst.pop_back();
}

// The key loop shared by the prompt and the list screen. Returns when the
// selection has ended in a repaint or a replot.
void runSelectionKeys(Program& p) {
    ChartState& s = p.state;
    for (;;) {
        s.keyText = upperCasedToken(p.screen.pollKey());
        if (s.keyText.empty() || isUnicodeKey(s.keyText)) continue;
        const int code = static_cast<unsigned char>(s.keyText[0]);
        if (code == kKeyEsc) {
            repaintChart(p);
            return;
        }
        if (code == kKeyBackspace && !s.selectedConst.empty()) {
            eraseLastLetter(p);
        } else if (code == kKeyEnter) {
            listConstellations(p);
        } else if (code > kKeySpace) {
            p.screen.writeText(s.keyText, false);
            s.selectedConst += s.keyText;
            if (s.selectedConst.size() >= kAbbreviationLength) {
                applyConstellation(p);
                // A failed application empties the text and shows the list.
                if (!s.selectedConst.empty()) return;
            }
        } else {
            p.screen.beep();
        }
    }
}

// Writes one list line: the abbreviation, then the name with its Ptolemaic
// mark. Lines shorter than three characters are written as they are.
void writeListEntry(Program& p, const std::string& line, int nameColour) {
    writeInColour(p, kAbbreviationColour, line.substr(0, kAbbreviationLength));
    if (line.size() <= kAbbreviationLength) return;
    std::string_view name = std::string_view(line).substr(kAbbreviationLength);
    if (!name.empty() && name.back() == kPtolemaicMark) {
        writeInColour(p, nameColour, name.substr(0, name.size() - 1));
        writeInColour(p, kPtolemaicMarkColour, std::string_view(&kPtolemaicMark, 1));
    } else {
        writeInColour(p, nameColour, name);
    }
}

// Fills up to three columns of entries from `listPosition` on, until the
// page is full, the file is used up, or a line heads the next page.
void writeListPage(Program& p) {
    const StarTable& st = p.stars;
    ConstellationPrompt& prompt = p.constellationPrompt;
    for (int c = 0; c < kListColumns; ++c) {
        const int column = kListColumnPitch * c + 1;
        for (int r = (c == 0 ? 1 : 2); r <= kRowsPerListColumn; ++r) {
            if (prompt.listPosition > st.constellationCount) return;
            const std::string& line = st.constellationNames[prompt.listPosition];
            const bool firstOfPage = (c == 0 && r == 1);
            if (!firstOfPage && !line.empty() && line.front() == kPageBreakMark) return;
            p.screen.moveCursor(r == 1 ? kFirstEntryRow : r + kEntryRowOffset, column, false);
            writeListEntry(p, line, firstOfPage ? kFirstEntryColour : kEntryColour);
            ++prompt.listPosition;
        }
    }
}

void writeListFooter(Program& p) {
    p.screen.moveCursor(kFooterNoteRow, 1, false);
    writeInColour(p, kFooterNoteColour, "Names marked with ");
    writeInColour(p, kPtolemaicMarkColour, "* ");
    p.screen.setTextColour(kFooterNoteColour);
    p.screen.writeText("are PTOLEMAIC constellations dating from Ancient Greece.", true);

    p.screen.moveCursor(kFooterPromptRow, 1, false);
    p.screen.setTextColour(kEntryColour);
    // Wrap only once the last line has been listed, so every line is shown.
    ConstellationPrompt& prompt = p.constellationPrompt;
    if (prompt.listPosition > p.stars.constellationCount) prompt.listPosition = 1;
    p.screen.writeText(std::string(kFooterBlankWidth, ' '), true);

    p.screen.moveCursor(kFooterPromptRow, 1, true, kFooterCursorFirstScanLine,
                        kFooterCursorLastScanLine);
    writeInColour(p, kEntryColour, "Enter 3-letter abbreviation or ");
    writeInColour(p, kFooterReturnColour, "RETURN");
    writeInColour(p, kEntryColour, " for more constellations: ");
    p.screen.setTextColour(kEchoColour);
}

}  // namespace

void selectConstellation(Program& p, ConstellationKey key) {
    ChartState& s = p.state;
    switch (key) {
        case ConstellationKey::F7AddColour: s.colourOnly = 1; break;
        case ConstellationKey::F9AddColourAndCentre: s.colourOnly = 0; break;
        case ConstellationKey::F10SingleColour:
            s.colourOnly = 0;
            s.colourSlot = 0;
            break;
    }

    p.constellationPrompt.listShown = 0;
    hideCrosshair(p);
    p.constellationPrompt.listPosition = 1;
    p.screen.setTextColour(kPromptColour);
    clearStatusLine(p);
    s.selectedConst.clear();
    writeInColour(p, kPromptColour, "Enter Name or RETURN: ");
    p.screen.setTextColour(targetColour(s));
    p.screen.moveCursor(s.statusRow, kPromptEntryColumn, true);
    runSelectionKeys(p);
}

void applyConstellation(Program& p) {
    ChartState& s = p.state;
    s.magLimitCode = kDefaultMagLimit;
    const Integer t = targetColour(s);
    Extent extent;
    if (colourStars(p, t, extent) == 0) {
        if (s.firstPass == 1) {
            // Start-up on a catalogue without the constellation: no chart
            // exists yet, so open on the home field instead of the list.
            replotChart(p);
            return;
        }
        reportNoStars(p);
        return;
    }
    recordInSlots(s);
    chooseNameToShow(p);
    advanceSlot(s);
    showCrosshair(p);
    s.figurePending = (s.drawMode == 1) ? 1 : 0;

    if (s.colourOnly == 1) {
        if (p.constellationPrompt.listShown == 0) {
            repaintInPlace(p);
        } else {
            repaintChart(p);
        }
        return;
    }
    centreOn(p, extent);
    replotChart(p);
}

bool colourConstellationInPlace(Program& p) {
    ChartState& s = p.state;
    Extent extent;
    if (colourStars(p, targetColour(s), extent) == 0) return false;
    recordInSlots(s);
    advanceSlot(s);
    return true;
}

bool centreOnConstellation(Program& p, int k) {
    const StarTable& st = p.stars;
    if (k < 1 || k > st.constellationCount) return false;
    const std::string abbreviation = st.constellationNames[k].substr(0, kAbbreviationLength);
    Extent extent;
    for (int i = 1; i <= st.starCount; ++i) {
        if (carriesAbbreviation(st.starId[i], abbreviation))
            extent.take(st.starRa[i] / kRadiansPerHour, st.starDec[i]);
    }
    if (extent.directions.empty()) return false;
    centreOn(p, extent);
    p.state.constNameToShow = static_cast<Integer>(k);
    showCrosshair(p);
    replotChart(p);
    return true;
}

void resetStarColours(Program& p) {
    StarTable& stars = p.stars;
    for (int i = 1; i <= stars.starCount; ++i) stars.starColour[i] = kPlainStarColour;
    for (int k = 1; k <= kColourSlotBound; ++k) p.state.colourSlotConst[k] = kEmptySlot;
}

void listConstellations(Program& p) {
    p.screen.clearScreen();
    p.constellationPrompt.listShown = 1;
    p.screen.setTextColour(kEntryColour);
    writeListPage(p);
    writeListFooter(p);
}

void showConstellationName(Program& p) {
    ChartState& s = p.state;
    p.screen.moveCursor(s.statusRow, 1, false);
    p.screen.setTextColour(kConstellationNameColour);
    if (s.constNameToShow >= 1 && s.constNameToShow <= p.stars.constellationCount) {
        p.screen.writeText(p.stars.constellationNames[s.constNameToShow], false);
    }
    s.constNameToShow = 0;
}

}  // namespace caelomap
