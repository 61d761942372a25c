// The title screen: the program's title, two credit lines and a short
// description written over the chart without clearing it. On the first chart
// it also carries the constellation caption, the help hint and the version.
#include "furniture/title_screen.h"

#include <string>
#include <string_view>

#include "core/program.h"
#include "furniture/centred_line.h"
#include "furniture/crosshair.h"
#include "furniture/pages.h"
#include "furniture/status_line.h"

namespace caelomap {
namespace {

constexpr int kTitleRow = 5;
constexpr int kTitleColour = 10;
constexpr int kMachineColour = 6;
constexpr std::string_view kForThe = " for the ";
// The title and machine text are centred as if " for the " were not there.
constexpr int kTitleCentringWidth = kTextColumns - static_cast<int>(kForThe.size());  // 71

constexpr int kCreditColour = 7;
constexpr int kCreditLine2Row = 7;  // the second credit line stands above the first
constexpr int kCreditLine1Row = 9;

constexpr int kCaptionRow = 22;
constexpr int kCaptionColumn = 23;  // (80 - 24) / 2 - 5
constexpr int kCaptionColour = 6;
constexpr int kCaptionAfterColour = 7;
constexpr std::string_view kConstellationCaption = "Constellation Ursa Major";

constexpr int kDescriptionColour = 2;
constexpr int kDescriptionRow1 = 28;
// The description columns are fixed, so a longer programTitle extends row 28 to the right only.
constexpr int kDescriptionColumn1 = 18;
constexpr int kDescriptionRow2 = 29;
constexpr int kDescriptionColumn2 = 27;
constexpr int kDescriptionRow3 = 30;
constexpr int kDescriptionColumn3 = 23;

constexpr int kHelpHintRow = 35;
constexpr int kHelpHintColumn = 33;
// The same attribute as kLineAttribute, so the hint takes whatever colour that palette entry
// currently holds.
constexpr int kHelpHintColour = 8;
constexpr int kVersionColumn = 50;
constexpr int kVersionColour = 9;

void writeAt(Program& p, int row, int column, int colour, std::string_view text, bool lineEnd) {
    p.screen.moveCursor(row, column, false);
    p.screen.setTextColour(colour);
    p.screen.writeText(text, lineEnd);
}

// writeCentredLine chooses only the column, so the row must be set first. The text also replaces
// lineText in the state.
void writeCentredLineOnRow(Program& p, int row, const std::string& text) {
    p.screen.moveCursor(row, 1, false);
    writeCentredLine(p, text);
}

void writeTitleLine(Program& p) {
    const ChartState& s = p.state;
    // Taking the 9 characters of " for the " off the width has the same effect as adding them to
    // the length. With 8 title and 12 machine characters, (71 - 20) / 2 = 25.5 rounds to column
    // 26, and the 29 characters end at column 54.
    const int column =
        centredColumn(s.programTitle.size() + s.machineText.size(), kTitleCentringWidth);
    writeAt(p, kTitleRow, column, kTitleColour, s.programTitle, false);
    p.screen.setTextColour(kMachineColour);
    p.screen.writeText(std::string(kForThe) + s.machineText, true);
}

// The first chart's caption, cut where the row ends.
void writeCaption(Program& p) {
    const std::string_view caption =
        p.firstChartCaption.empty() ? kConstellationCaption : std::string_view(p.firstChartCaption);
    // 80 - 23 + 1 = 58 characters fit from column 23 through column 80; a shorter caption is
    // written whole.
    constexpr std::size_t kRoom = kTextColumns - kCaptionColumn + 1;
    writeAt(p, kCaptionRow, kCaptionColumn, kCaptionColour, caption.substr(0, kRoom), false);
    p.screen.setTextColour(kCaptionAfterColour);
}

void writeDescription(Program& p) {
    writeAt(p, kDescriptionRow1, kDescriptionColumn1, kDescriptionColour,
            p.state.programTitle + " plots a stereographic map of the sky", true);
    // No line end is needed here, because writeAt positions the third line itself.
    writeAt(p, kDescriptionRow2, kDescriptionColumn2, kDescriptionColour,
            "using an ASCII star database", false);
    writeAt(p, kDescriptionRow3, kDescriptionColumn3, kDescriptionColour,
            "for the region and field you select.", true);
}

void writeHelpHintAndVersion(Program& p) {
    writeAt(p, kHelpHintRow, kHelpHintColumn, kHelpHintColour, "Press F1 for HELP", false);
    // Columns 50 onward belong to the message area that clearStatusLine blanks, so this must be
    // written after that call.
    writeAt(p, p.state.statusRow, kVersionColumn, kVersionColour, "Version " + p.state.versionText,
            false);
}

}  // namespace

void showTitleScreen(Program& p) {
    const ChartState& s = p.state;
    // Hiding puts saved pixels back, so it has to come before the text, which it could otherwise
    // overwrite.
    hideCrosshair(p);
    restoreFigureColour(p);
    writeTitleLine(p);

    p.screen.setTextColour(kCreditColour);
    writeCentredLineOnRow(p, kCreditLine2Row, s.creditLine2);
    writeCentredLineOnRow(p, kCreditLine1Row, s.creditLine1);

    if (s.firstPass == 1) writeCaption(p);
    writeDescription(p);
    clearStatusLine(p);

    if (s.firstPass == 1) {
        writeHelpHintAndVersion(p);
        // Drawn after the centre text so that the pixels saved under the arms include it. On later
        // passes the crosshair stays hidden when this function returns.
        showCrosshair(p);
    }
    // The label takes 20 columns and the values normally 22, so the readout ends at column 42 and
    // leaves the version at column 50 intact.
    showCoordinates(p);
}

}  // namespace caelomap
