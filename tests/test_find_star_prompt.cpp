// "/" and Ctrl-F through the real program on the bundled catalogue: a name
// found ends exactly as F8 ends on the star's identifier, the entry echoes at
// a visible cursor with Backspace and a length limit, Esc and an empty Enter
// cancel, an unknown text beeps once, and the name line says what a
// corrected or shared text was taken for.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "furniture/status_line.h"
#include "headless_harness.h"
#include "lookup/find_star_prompt.h"
#include "platform/machine/key_tokens.h"
#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

// The first chart's grid takes 35 polls; F4 then switches the grid off, so
// that later charts take no keys.
const std::string kStart = "idle 35 F4 ";

constexpr int kStatusRow = 43;
constexpr int kFirstStatusPixelRow = (kStatusRow - 1) * 8;

HeadlessRun onBundled(const std::string& keys) {
    return runHeadless(kStart + keys, bundledCatalogue());
}

// The message area of the status row without its trailing blanks, in cells.
std::size_t messageLength(const std::vector<std::string>& cells) {
    std::size_t length = kStatusMessageWidth;
    while (length > 0 && cells[length - 1] == " ") --length;
    return length;
}

void expectSameEnd(const HeadlessRun& run, const HeadlessRun& f8, const std::string& keys,
                   const std::string& magnitude) {
    EXPECT_EQ(run.state.identifiedStar, f8.state.identifiedStar) << keys;
    EXPECT_EQ(run.state.centreRaHours, f8.state.centreRaHours) << keys;
    EXPECT_EQ(run.state.centreDecDeg, f8.state.centreDecDeg) << keys;
    EXPECT_EQ(run.state.fieldWidthDeg, f8.state.fieldWidthDeg) << keys;
    EXPECT_EQ(run.state.showIdentifiedName, 0) << keys;
    EXPECT_EQ(run.state.crossX, f8.state.crossX) << keys;
    EXPECT_EQ(run.state.crossY, f8.state.crossY) << keys;
    EXPECT_EQ(run.stars.starColour, f8.stars.starColour) << keys;
    EXPECT_EQ(run.stars.starScreenX, f8.stars.starScreenX) << keys;
    EXPECT_EQ(run.beeps, f8.beeps) << keys;
    // The chart the same; the name line the same, with the magnitude after it.
    for (int row = 1; row < kStatusRow; ++row)
        EXPECT_EQ(run.textRow(row), f8.textRow(row)) << keys << " row " << row;
    const std::vector<std::string> line = cellsOf(run.textRow(kStatusRow));
    const std::vector<std::string> f8Line = cellsOf(f8.textRow(kStatusRow));
    const std::size_t nameEnd = messageLength(f8Line);
    const std::vector<std::string> added = cellsOf(magnitude + " ");
    ASSERT_EQ(line.size(), f8Line.size());
    EXPECT_TRUE(
        std::equal(f8Line.begin(), f8Line.begin() + static_cast<long>(nameEnd), line.begin()))
        << keys;
    EXPECT_TRUE(std::equal(added.begin(), added.end(), line.begin() + static_cast<long>(nameEnd)))
        << keys << ": " << run.textRow(kStatusRow);
    const std::size_t chartPixels = static_cast<std::size_t>(kFirstStatusPixelRow) * 640;
    EXPECT_TRUE(std::equal(run.pages[run.shownPage].begin(),
                           run.pages[run.shownPage].begin() + static_cast<long>(chartPixels),
                           f8.pages[f8.shownPage].begin()))
        << keys;
}

TEST(FindStarPrompt, ANameFoundEndsAsF8EndsOnTheStarsIdentifier) {
    const HeadlessRun f8 = onBundled("F8 ALPORI");
    const int k = starIndex(f8, "ALPORI");
    ASSERT_EQ(f8.state.identifiedStar, k);
    EXPECT_EQ(f8.stars.starColour[k], 10);
    EXPECT_EQ(f8.stars.starScreenX[k], 320);
    EXPECT_EQ(f8.stars.starScreenY[k], 168);
    EXPECT_EQ(textAt(f8, 43, 1, 40), "ALPORI Betelgeuse RA= 5h55' DEC=  7\u00b024' ");
    for (const std::string keys :
         {"/ Betelgeuse Enter", "Ctrl-F betelgeuse Enter", "/ \"alpha Orionis\" Enter",
          "/ \"\xCE\xB1 Ori\" Enter", "/ alpori Enter"}) {
        expectSameEnd(onBundled(keys), f8, keys, " mag 0.5");
    }
}

TEST(FindStarPrompt, ANarrowFieldIsWidenedTo90DegreesAndAWideOneKept) {
    EXPECT_EQ(onBundled("W 60 Enter / vega Enter").state.fieldWidthDeg, 90.0f);
    EXPECT_EQ(onBundled("W 150 Enter / vega Enter").state.fieldWidthDeg, 150.0f);
    const HeadlessRun f8 = onBundled("W 60 Enter F8 ALPLYR");
    for (const std::string keys : {"W 60 Enter / vega Enter", "W 60 Enter / \"alp Lyr\" Enter"})
        expectSameEnd(onBundled(keys), f8, keys, " mag 0.0");
}

TEST(FindStarPrompt, TheEntryEchoesAsTypedAfterThePromptWithBackspace) {
    // The script ends while the prompt waits: the row is as typed so far.
    const HeadlessRun run = onBundled("/ Bex Backspace t Tab Left F8");
    EXPECT_EQ(textAt(run, 43, 1, 15), "Find star: Bet ");
    EXPECT_EQ(coloursAt(run, 43, 1, 15), marksFor("Find star: ", 7) + "EEE.");

    const std::string long35 = "abcdefghijklmnopqrstuvwxyz123456789";
    const HeadlessRun full = onBundled("/ " + long35);
    EXPECT_EQ(textAt(full, 43, 12, 31), long35.substr(0, kFindTextLength) + " ");
    const HeadlessRun searched = onBundled("/ " + long35 + " Enter");
    EXPECT_EQ(textAt(searched, 43, 1, 40), "No star: " + long35.substr(0, kFindTextLength) + " ");
}

TEST(FindStarPrompt, AnUnknownTextSaysSoWithOneBeepAndChangesNothing) {
    const HeadlessRun before = onBundled("");
    const HeadlessRun run = onBundled("/ \"Planet X\" Enter");
    // Close to no name: the line says what else can be searched.
    const std::string line = "No star: Planet X (try \u03b1 Ori, 58 Ori, HR 2061, HD 39801)";
    const int length = static_cast<int>(cellsOf(line).size());
    EXPECT_EQ(textAt(run, 43, 1, length + 2), line + "  ");
    EXPECT_EQ(coloursAt(run, 43, 1, length), marksFor(line, 12));
    EXPECT_EQ(run.beeps, before.beeps + 1);
    EXPECT_EQ(run.state.identifiedStar, 0);
    EXPECT_EQ(run.state.centreRaHours, before.state.centreRaHours);
    EXPECT_EQ(run.stars.starColour, before.stars.starColour);
    EXPECT_EQ(run.stars.starScreenX, before.stars.starScreenX);
    EXPECT_EQ(run.state.crossDrawn, 1);
}

TEST(FindStarPrompt, EscOrAnEmptyEnterCancels) {
    const HeadlessRun before = onBundled("");
    for (const char* cancel : {"Esc", "Bet Esc", "Enter", "x Backspace Enter"}) {
        const HeadlessRun run = onBundled(std::string("/ ") + cancel);
        EXPECT_EQ(textAt(run, 43, 1, 14), "Cancelled ... ") << cancel;
        EXPECT_EQ(coloursAt(run, 43, 1, 13), marksFor("Cancelled ...", 12)) << cancel;
        EXPECT_EQ(run.beeps, before.beeps) << cancel;
        EXPECT_EQ(run.state.identifiedStar, 0) << cancel;
        EXPECT_EQ(run.stars.starColour, before.stars.starColour) << cancel;
        EXPECT_EQ(run.state.crossDrawn, 1) << cancel;
    }
}

TEST(FindStarPrompt, TheNameLineSaysWhatACorrectedOrSharedTextWasTakenFor) {
    struct NoteCase {
        const char* typed;
        const char* id;
        const char* line;  // from column 1
    };
    // clang-format off
    const std::vector<NoteCase> cases = {
        // The magnitude first; "corrected" where what was taken does not fit.
        {"betelguese", "ALPORI", "ALPORI Betelgeuse RA= 5h55' DEC=  7\u00b024' mag 0.5 (corrected)"},
        {"sirus",      "ALPCMA", "ALPCMA Sirius RA= 6h45' DEC=-16\u00b043' mag -1.5 (read as Sirius)"},
        {"alni",       "EPSORI", "EPSORI Alnilam RA= 5h36' DEC= -1\u00b012' mag 1.7 (brightest of 3)"},
        // A name of the designations file where the names file has none.
        {"thubn",      "ALPDRA", "ALPDRA Thuban RA=14h 4' DEC= 64\u00b023' mag 3.7 (read as Thuban)"},
        {"\"51 adn\"", "051AND", "051AND Nembus RA= 1h38' DEC= 48\u00b038' mag 3.6 (read as 51 And)"},
    };
    // clang-format on
    for (const NoteCase& c : cases) {
        const HeadlessRun run = onBundled(std::string("/ ") + c.typed + " Enter");
        EXPECT_EQ(run.stars.starId[run.state.identifiedStar], c.id) << c.typed;
        const int length = static_cast<int>(cellsOf(c.line).size());
        EXPECT_EQ(textAt(run, 43, 1, length + 1), std::string(c.line) + " ") << c.typed;
        const std::string line = c.line;
        const std::string note = line.substr(line.find(" ("));
        const int noteLength = static_cast<int>(note.size());
        EXPECT_EQ(coloursAt(run, 43, length - noteLength + 1, noteLength), marksFor(note, 7))
            << c.typed;
    }
}

// Notes where the cursor stands and whether its mark shows at each key poll.
class CursorWatcher : public FakeBackend {
public:
    using FakeBackend::FakeBackend;
    KeyToken pollKey(const ScreenServices& screen) override {
        marks.push_back({screen.cursorShown(), screen.cursorColumn()});
        return FakeBackend::pollKey(screen);
    }
    struct Mark {
        bool shown;
        int column;
        bool operator==(const Mark&) const = default;
    };
    std::vector<Mark> marks;
};

TEST(FindStarPrompt, TheEntryIsTypedAtAVisibleCursor) {
    const SkyFolder sky;
    SkyProgram<CursorWatcher> run(sky);
    CursorWatcher& backend = run.backend;
    for (int i = 0; i < kGridPolls; ++i) backend.queueKeys({""});
    backend.queueKeys({extendedKey(kScanF4)});
    const std::size_t beforePrompt = kGridPolls + 1;  // the polls up to and including F4's
    backend.type("/ab\b");
    backend.queueKeys({KeyToken(1, kKeyEsc), ""});
    std::ostringstream errors;
    EXPECT_EQ(runProgram(run.p, errors), 0) << errors.str();

    ASSERT_GE(backend.marks.size(), beforePrompt + 6);
    const std::vector<CursorWatcher::Mark> inPrompt(backend.marks.begin() + beforePrompt + 1,
                                                    backend.marks.begin() + beforePrompt + 6);
    // After "Find star: ", after "a", after "b", after Backspace; then the loop's poll.
    const std::vector<CursorWatcher::Mark> expected{
        {true, 12}, {true, 13}, {true, 14}, {true, 13}, {false, 14}};
    EXPECT_EQ(inPrompt, expected);
}

// The program on the bundled catalogue, fed key tokens as the window gives
// them; the status row when the tokens run out.
struct TokenRun {
    WorkFolder work;
    ProgramRig<FakeBackend> rig{bundledCatalogue(), work.folder.path() / "printer.out"};

    explicit TokenRun(const std::vector<KeyToken>& keys) {
        for (int i = 0; i < kGridPolls; ++i) rig.backend.queueKeys({""});
        rig.backend.queueKeys({extendedKey(kScanF4)});
        for (const KeyToken& key : keys) rig.backend.queueKeys({key});
        std::ostringstream errors;
        EXPECT_EQ(runProgram(rig.p, errors), 0) << errors.str();
    }
    std::string row() const { return decodedTextRow(rig.screen, rig.screen.shownPage(), 43); }
    std::string colours() const { return decodedColourRow(rig.screen, rig.screen.shownPage(), 43); }
};

const KeyToken kEnter(1, kKeyEnter);
const KeyToken kSlash = "/";
const KeyToken kBeta = unicodeKey("\xCE\xB2");     // not in code page 437
const KeyToken kOmicron = unicodeKey("\xCE\xBF");  // nor this
const KeyToken kSuperscriptTwo = "\xFD";           // code page 437's own

TEST(FindStarPrompt, CharactersOutsideTheCodePageAreTypedAndFound) {
    const TokenRun beta({kSlash, kBeta, " ", "O", "r", "i", kEnter});
    EXPECT_EQ(beta.row().substr(0, 13), "BETORI Rigel ");
    const TokenRun omicron({kSlash, kOmicron, kSuperscriptTwo, " ", "E", "r", "i", kEnter});
    EXPECT_EQ(omicron.row().substr(0, 12), "040ERI Keid ");
    // While typed: the stand-in for omicron, the superscript's own glyph,
    // and the best match so far beside the text.
    const TokenRun typing({kSlash, kOmicron, kSuperscriptTwo, " ", "E", "r", "i"});
    EXPECT_EQ(typing.row().substr(0, 24), "Find star: o\u00b2 Eri Keid ");
    EXPECT_EQ(typing.colours().substr(0, 23), "7777.77777.EE.EEE.8888.");
}

TEST(FindStarPrompt, TheLengthLimitCountsCharacters) {
    std::vector<KeyToken> keys{kSlash};
    for (int i = 0; i < 35; ++i) keys.push_back(kBeta);
    const TokenRun run{keys};
    const std::vector<std::string> cells = cellsOf(run.row());
    // "Find star: " and 30 stand-ins for beta (code page 437's sharp s).
    for (std::size_t c = 11; c < 41; ++c) EXPECT_EQ(cells[c], "\u00df") << c;
    EXPECT_EQ(cells[41], " ");
}

TEST(FindStarPrompt, UpAtTheEmptyPromptRecallsTheLastSearch) {
    const HeadlessRun again = onBundled("/ vega Enter F8 ALPORI / Up Enter");
    EXPECT_EQ(again.stars.starId[again.state.identifiedStar], "ALPLYR");
    // Only at an empty prompt, and the recalled text can be edited.
    EXPECT_EQ(textAt(onBundled("/ vega Enter / x Up"), 43, 1, 13), "Find star: x ");
    EXPECT_EQ(textAt(onBundled("/ vega Enter / Up Backspace"), 43, 1, 15), "Find star: veg ");
    // Nothing searched yet: nothing to recall.
    EXPECT_EQ(textAt(onBundled("/ Up"), 43, 1, 12), "Find star:  ");
}

TEST(FindStarPrompt, AConstellationIsCentredAsF9CentresItButNoStarIsColoured) {
    const HeadlessRun before = onBundled("");
    const HeadlessRun f9 = onBundled("F9 ORI");
    for (const char* typed : {"Orion", "Orionis", "Ori", "\"Southern Cross\""}) {
        const HeadlessRun run = onBundled(std::string("/ ") + typed + " Enter");
        const HeadlessRun f9Here =
            std::string(typed) == "\"Southern Cross\"" ? onBundled("F9 CRU") : f9;
        EXPECT_EQ(run.state.centreRaHours, f9Here.state.centreRaHours) << typed;
        EXPECT_EQ(run.state.centreDecDeg, f9Here.state.centreDecDeg) << typed;
        EXPECT_EQ(run.state.fieldWidthDeg, f9Here.state.fieldWidthDeg) << typed;
        EXPECT_EQ(run.stars.starColour, before.stars.starColour) << typed;
        EXPECT_EQ(run.beeps, before.beeps) << typed;
    }
    EXPECT_EQ(textAt(onBundled("/ Orion Enter"), 43, 1, 11), "ORI Orion* ");
}

TEST(FindStarPrompt, EquallyCloseNamesAreAskedAboutWithOneBeep) {
    const HeadlessRun before = onBundled("");
    const HeadlessRun run = onBundled("/ alphirk Enter");
    const std::string line = "Did you mean Alphard, Alfirk or Alpherg?";
    EXPECT_EQ(textAt(run, 43, 1, static_cast<int>(line.size()) + 1), line + " ");
    EXPECT_EQ(run.beeps, before.beeps + 1);
    EXPECT_EQ(run.state.identifiedStar, 0);
    EXPECT_EQ(run.state.centreRaHours, before.state.centreRaHours);
}

TEST(FindStarPrompt, WithAnObserverTheLineSaysWhereTheStarIsInTheSky) {
    HeadlessOptions berlin;
    berlin.observer = Observer{{52.52, 13.41}, std::nullopt, true, {}, "UTC", {}};
    berlin.observer->setTime =
        std::chrono::sys_days{std::chrono::December / 24 / 2026} + std::chrono::hours{22};
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Antares", "ALPSCO Antares mag 1.0  below the horizon, rises 05:59 "},
        {"Canopus", "ALPCAR Canopus mag -0.7  never rises here "},
        // Above the horizon: what S says of a star in the sky.
        {"Sirius", "ALPCMA Sirius mag -1.5  alt 17 az 155  R19:03 T23:38 S04:09 UT "},
    };
    for (const auto& [typed, line] : cases) {
        const HeadlessRun run =
            runHeadless(kStart + "/ " + typed + " Enter", bundledCatalogue(), berlin);
        EXPECT_EQ(textAt(run, 43, 1, static_cast<int>(cellsOf(line).size())), line) << typed;
    }
}

}  // namespace
}  // namespace caelomap::testing
