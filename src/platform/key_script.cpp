/*
 * Turns script text into steps in two stages: splitWords() cuts the whole text into a list of
 * words, then parseKeyScript() walks that list by index and takes operands from the entries after
 * a command. readKeyScript() only fetches the text and passes it on. Faults reach the caller as a
 * KeyScriptError.
 */
#include "platform/key_script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

#include "platform/key_tokens.h"
#include "platform/screen_services.h"

namespace caelomap {

namespace {

constexpr char kQuote = '"';
constexpr char kCommentMark = '#';
// Not in the key table, because it makes a Screenshot step and not a key step.
constexpr std::string_view kScreenshotKey = "Ctrl-F5";

struct NamedKey {
    std::string_view name;
    KeyToken token;
};

// The table is static so that the pointers findNamedKey() returns stay valid after the call.
const std::vector<NamedKey>& namedKeys() {
    // clang-format off
    static const std::vector<NamedKey> keys = {
        {"Enter", KeyToken(1, kKeyEnter)},      {"Esc", KeyToken(1, kKeyEsc)},
        {"Space", KeyToken(1, kKeySpace)},      {"Backspace", KeyToken(1, kKeyBackspace)},
        {"Tab", KeyToken(1, kKeyTab)},          {"F1", extendedKey(kScanF1)},
        {"F2", extendedKey(kScanF2)},           {"F3", extendedKey(kScanF3)},
        {"F4", extendedKey(kScanF4)},           {"F5", extendedKey(kScanF5)},
        {"F6", extendedKey(kScanF6)},           {"F7", extendedKey(kScanF7)},
        {"F8", extendedKey(kScanF8)},           {"F9", extendedKey(kScanF9)},
        {"F10", extendedKey(kScanF10)},         {"Alt-F1", extendedKey(kScanAltF1)},
        {"Alt-F2", extendedKey(kScanAltF2)},    {"Home", extendedKey(kScanHome)},
        {"Up", extendedKey(kScanUp)},           {"Down", extendedKey(kScanDown)},
        {"Left", extendedKey(kScanLeft)},       {"Right", extendedKey(kScanRight)},
        {"PgUp", extendedKey(kScanPgUp)},       {"PgDn", extendedKey(kScanPgDn)},
        {"Del", extendedKey(kScanDel)},         {"Ctrl-F", KeyToken(1, kKeyCtrlF)},
    };
    // clang-format on
    return keys;
}

// Names match only in full and in the same case; on nullptr the caller types the word out.
const KeyToken* findNamedKey(std::string_view word) {
    for (const auto& key : namedKeys())
        if (key.name == word) return &key.token;
    return nullptr;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One word of the script with the line it stands on.
struct Word {
    // A copy, so the words do not depend on the script's text staying alive.
    std::string text;
    bool quoted = false;
    int line = 1;
};

[[noreturn]] void fail(int line, const std::string& what) {
    throw KeyScriptError("key script line " + std::to_string(line) + ": " + what);
}

// Splits the script into words, dropping comments.
std::vector<Word> splitWords(std::string_view text) {
    // Lines are counted from 1 at each newline, including the one that ends a comment, since
    // skipping a comment stops in front of it.
    std::vector<Word> words;
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (isBlank(c)) {
            ++i;
        } else if (c == kCommentMark) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == kQuote) {
            // Finding a newline first, or nothing, means the quote is not closed on its line. An
            // empty pair of quotes gives an empty word, which types nothing.
            std::size_t close = text.find_first_of("\"\n", i + 1);
            if (close == std::string_view::npos || text[close] != kQuote)
                fail(line, "unterminated quote");
            words.push_back({std::string(text.substr(i + 1, close - i - 1)), true, line});
            i = close + 1;
        } else {
            // A "#" or quote in the middle of a plain word does not end it; they have a meaning
            // only where a word begins.
            std::size_t end = i;
            while (end < text.size() && !isBlank(text[end]) && text[end] != '\n') ++end;
            words.push_back({std::string(text.substr(i, end - i)), false, line});
            i = end;
        }
    }
    return words;
}

template <typename Number>
bool parseInteger(const Word& word, Number& value) {
    // A quoted number is text, so it cannot serve as an operand. The whole word must be used up:
    // "7" passes, "7px" and a value too large for Number do not.
    if (word.quoted) return false;
    const char* first = word.text.data();
    const char* last = first + word.text.size();
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

void typeCharacters(const std::string& text, KeyScript& script) {
    for (char c : text) script.push_back(KeyScriptStep::keyStep(KeyToken(1, c)));
}

}  // namespace

KeyScript parseKeyScript(std::string_view text) {
    // The text is split completely first, so an unterminated quote near the end is reported ahead
    // of a bad "click" before it.
    const std::vector<Word> words = splitWords(text);
    KeyScript script;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        if (word.quoted) {
            typeCharacters(word.text, script);
        } else if (word.text == "click") {
            int x = 0;
            int y = 0;
            // The bounds test must come first, as it keeps the two lookups inside the list: "click
            // 5" alone has 2 words, and 0 + 2 >= 2 fails at once.
            if (i + 2 >= words.size() || !parseInteger(words[i + 1], x) ||
                !parseInteger(words[i + 2], y))
                fail(word.line, "click needs two integers, X and Y");
            script.push_back(KeyScriptStep::clickStep(x, y));
            // Skips the two operands; the loop's own increment then passes the command.
            i += 2;
        } else if (word.text == "idle") {
            long count = 0;
            if (i + 1 >= words.size() || !parseInteger(words[i + 1], count) || count < 0)
                fail(word.line, "idle needs a count of polls (0 or more)");
            script.push_back(KeyScriptStep::idleStep(count));
            i += 1;
        } else if (word.text == kScreenshotKey) {
            script.push_back(KeyScriptStep::screenshotStep());
        } else if (const KeyToken* token = findNamedKey(word.text)) {
            script.push_back(KeyScriptStep::keyStep(*token));
        } else {
            // An unknown word is not a fault but text, one key step per byte.
            typeCharacters(word.text, script);
        }
    }
    return script;
}

KeyScript readKeyScript(const std::string& file) {
    std::string text;
    if (file == "-") {
        // Reads to the end of input; reaching it is normal, so only bad() counts as a failure.
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) throw KeyScriptError("cannot read the key script from standard input");
    } else {
        // With an error code the check does not throw: a path that cannot be examined counts as no
        // folder, and the open below reports it.
        std::error_code ignored;
        if (std::filesystem::is_directory(file, ignored))
            throw KeyScriptError("cannot read the key script " + file + ": it is a folder");
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw KeyScriptError("cannot read the key script " + file + ": " +
                                 std::strerror(errno));
        std::ostringstream contents;
        // An empty file sets the fail state on contents, which is not tested, so it yields a
        // script without steps.
        contents << in.rdbuf();
        if (in.bad()) throw KeyScriptError("cannot read the key script " + file);
        text = std::move(contents).str();
    }
    return parseKeyScript(text);
}

}  // namespace caelomap
