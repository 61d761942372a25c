// The key table against what the program does and what it says: a key the
// table does not hold changes nothing, in either navigation mode; every key
// of the table is described in --help, in README's key table and in the
// manual page's KEYS; the help page's further keys fit their rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/state_json.h"
#include "control/command_loop.h"
#include "control/help_screen.h"
#include "control/key_bindings.h"
#include "control/startup.h"
#include "platform/machine/screen_services.h"
#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

const std::filesystem::path kSourceDir = CAELOMAP_SOURCE_DIR;

bool inTable(KeyKind kind, unsigned char code) {
    return std::ranges::any_of(
        keyBindings(), [&](const KeyBinding& b) { return b.kind == kind && b.code == code; });
}

// What a key could have changed: the state (less the last key's text), both
// pages, the palette, the shown page and the beeps.
struct Snapshot {
    std::string state;
    std::vector<std::uint8_t> pages;
    std::array<std::uint8_t, kPaletteSize> palette{};
    int shownPage = 0;
    int beeps = 0;
    bool operator==(const Snapshot&) const = default;
};

struct StartedSky : SkyProgram<> {
    explicit StartedSky(const SkyFolder& sky) : SkyProgram(sky) {
        backend.endWhenEmpty = false;  // the first chart's grid finds no keys
        startProgram(p);
        backend.endWhenEmpty = true;
    }
    void press(const KeyToken& key) {
        backend.queueKeys({key});
        try {
            commandLoop(p);
        } catch (const SessionEnded&) {}
    }
    Snapshot snapshot() {
        p.state.keyText.clear();
        Snapshot s{stateJson(p), {}, screen.palette(), screen.shownPage(), backend.beeps};
        for (int page = 0; page < kPageCount; ++page) {
            const std::uint8_t* pixels = screen.pagePixels(page);
            s.pages.insert(s.pages.end(), pixels, pixels + kScreenWidth * kScreenHeight);
        }
        return s;
    }
};

std::string describe(const KeyToken& key) {
    std::ostringstream out;
    for (const char c : key) out << static_cast<int>(static_cast<unsigned char>(c)) << ' ';
    return out.str();
}

// Every token a key poll can give that the table does not hold: each
// character whose upper case is not bound, and each scan code that is
// neither bound nor a navigation key.
std::vector<KeyToken> keysOutsideTheTable() {
    std::vector<KeyToken> keys;
    for (int c = 0; c < 256; ++c) {
        const auto character = static_cast<char>(c);
        if (!inTable(KeyKind::Character, static_cast<unsigned char>(upperCased(character))))
            keys.push_back(KeyToken(1, character));
        const auto scanCode = static_cast<unsigned char>(c);
        if (!inTable(KeyKind::Extended, scanCode) && !inTable(KeyKind::Navigation, scanCode))
            keys.push_back(extendedKey(scanCode));
    }
    return keys;
}

TEST(KeyBindings, AKeyOutsideTheTableChangesNothingInEitherMode) {
    const SkyFolder sky;
    StartedSky run(sky);
    const std::vector<KeyToken> keys = keysOutsideTheTable();
    ASSERT_GT(keys.size(), 400u);
    for (const bool pan : {false, true}) {
        if (pan) run.press(extendedKey(kScanF2));
        ASSERT_EQ(run.p.state.navMode, pan ? -1 : 1);
        const Snapshot before = run.snapshot();
        for (const KeyToken& key : keys) {
            run.press(key);
            ASSERT_TRUE(run.snapshot() == before)
                << "key " << describe(key) << (pan ? "in PAN mode" : "in CURSOR mode")
                << " does something but has no row in the key table";
        }
    }
}

TEST(KeyBindings, EachKeyHasOneRowANameADescriptionAndWhereNeededACommand) {
    std::set<std::string_view> names;
    std::set<std::pair<KeyKind, unsigned char>> codes;
    for (const KeyBinding& b : keyBindings()) {
        EXPECT_TRUE(names.insert(b.name).second) << b.name << " has two rows";
        EXPECT_FALSE(b.description.empty()) << b.name << " is not described";
        const bool dispatched = b.kind == KeyKind::Character || b.kind == KeyKind::Extended;
        EXPECT_EQ(b.action != nullptr, dispatched) << b.name;
        if (b.kind != KeyKind::Window) {
            EXPECT_TRUE(codes.insert({b.kind, b.code}).second) << b.name << ": code twice";
        }
    }
    // A token finds its row, a lower-case letter that of its capital.
    EXPECT_EQ(findBinding("s")->name, "S");
    EXPECT_EQ(findBinding(extendedKey(kScanF8))->name, "F8");
    EXPECT_EQ(findBinding(KeyToken(1, kKeyCtrlF))->name, "Ctrl-F");
    EXPECT_EQ(findBinding(extendedKey(kScanUp)), nullptr) << "navigation goes by the mode";
    EXPECT_EQ(findBinding(""), nullptr);
}

// --help gives each key its description on the line that names it (or the
// line after, for a long list of names), and no key line is wider than 79.
TEST(KeyBindings, HelpTextDescribesEveryKeyWithinTheTerminalWidth) {
    const std::string text = helpText();
    std::istringstream help(text.substr(text.find("\nKeys")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(help, line) && (lines.empty() || !line.empty());) {
        EXPECT_LE(line.size(), 79u) << line;
        lines.push_back(line);
    }
    for (const KeyBinding& b : keyBindings()) {
        bool found = false;
        for (std::size_t i = 0; i + 1 < lines.size() && !found; ++i) {
            std::istringstream words(lines[i]);
            std::vector<std::string> names;
            for (std::string w; words >> w;) names.push_back(w);
            const bool named = std::ranges::find(names, b.name) != names.end();
            found = named &&
                    (lines[i].ends_with(b.description) || lines[i + 1].ends_with(b.description));
        }
        EXPECT_TRUE(found) << b.name << ": " << b.description;
    }
    EXPECT_EQ(helpText().find("by name, "), std::string::npos);
}

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The words of `text` between blanks, commas, parentheses and backticks.
std::set<std::string> keyWords(const std::string& text) {
    std::set<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (std::strchr(" ,()`|\"", c) != nullptr) {
            if (!word.empty()) words.insert(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// The key column of the table in README's "Using it".
std::set<std::string> readmeKeys() {
    std::set<std::string> keys;
    bool inSection = false;
    for (const std::string& line : linesOf(kSourceDir / "README.md")) {
        if (line.starts_with("## ")) inSection = line == "## Using it";
        if (!inSection || !line.starts_with("| ") || line.starts_with("| key ")) continue;
        const std::size_t end = line.find(" |", 2);
        for (const std::string& w : keyWords(line.substr(2, end - 2))) keys.insert(w);
    }
    return keys;
}

// The bold key lines of the manual page's KEYS section, escapes undone.
std::set<std::string> manPageKeys() {
    std::set<std::string> keys;
    bool inSection = false;
    bool afterTp = false;
    for (std::string line : linesOf(kSourceDir / "doc" / "caelomap.6")) {
        if (line.starts_with(".SH ")) inSection = line == ".SH KEYS";
        if (inSection && afterTp && (line.starts_with(".B ") || line.starts_with(".BR "))) {
            for (std::size_t at; (at = line.find("\\-")) != std::string::npos;)
                line.replace(at, 2, "-");
            for (const std::string& w : keyWords(line.substr(line.find(' ')))) keys.insert(w);
        }
        afterTp = line == ".TP";
    }
    return keys;
}

TEST(KeyBindings, ReadmeAndTheManualPageNameEveryKey) {
    const std::set<std::string> readme = readmeKeys();
    const std::set<std::string> manual = manPageKeys();
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    for (const KeyBinding& b : keyBindings()) {
        const std::string name(b.name);
        EXPECT_TRUE(readme.contains(name)) << name << " is missing from README's key table";
        EXPECT_TRUE(manual.contains(name)) << name << " is missing from the manual page's KEYS";
    }
}

// The table's lines for the help page take the free rows in order; each has
// a row and fits it.
TEST(KeyBindings, TheHelpPageLinesFitTheFreeRows) {
    const auto slots = furtherKeySlots();
    std::size_t slot = 0;
    for (const KeyBinding& b : keyBindings()) {
        if (b.helpPageLine.empty()) continue;
        ASSERT_LT(slot, slots.size()) << b.name << ": no free row left on the help page";
        std::size_t width = 0;
        for (const HelpPiece& piece : b.helpPageLine) width += piece.text.size();
        EXPECT_LE(width, static_cast<std::size_t>(slots[slot].width)) << b.name;
        ++slot;
    }
    EXPECT_GE(slot, 1u);
}

}  // namespace
}  // namespace caelomap::testing
