/*
 * Turns script text into steps by running one parser twice: first into a StepCounter, then into a
 * vector reserved at the counted size. WordReader hands out views into the text, so the text must
 * outlive the parsing, while the finished steps hold their own bytes. Faults travel as
 * KeyScriptError and become a ParseFailure in the two public functions at the end; exceptions of
 * other types pass through them.
 */
#include "platform/backends/key_script.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/machine/key_tokens.h"
#include "platform/machine/screen_services.h"

namespace caelomap {

namespace {

constexpr char kQuote = '"';
constexpr char kCommentMark = '#';
// Kept out of the key table because it becomes a Screenshot step of its own and not a key that a
// poll returns.
constexpr std::string_view kScreenshotKey = "Ctrl-F5";

struct NamedKey {
    std::string_view name;
    KeyToken token;
};

// Built on the first call and kept until the program ends, which lets findNamedKey() return a
// pointer into it.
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

// The match is exact, case included: "Enter" is one key, but "enter" finds nothing here and is
// typed as five characters.
const KeyToken* findNamedKey(std::string_view word) {
    for (const auto& key : namedKeys())
        if (key.name == word) return &key.token;
    return nullptr;
}

// The newline is left out on purpose, since WordReader has to count it as well as skip it.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One word of the script with the line it stands on; it points into the
// script's text.
struct Word {
    // Without the quotes when the word was quoted, so it may be empty.
    std::string_view text;
    bool quoted = false;
    int line = 1;
};

// A script that cannot be read, thrown inside the parser and handed out as
// the reason of a failed reading: the message names the line and the fault.
class KeyScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(int line, const std::string& what) {
    throw KeyScriptError("key script line " + std::to_string(line) + ": " + what);
}

// A UTF-8 byte-order mark, which some editors put at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The words of a script one after another, comments dropped, without a copy
// of any word.
class WordReader {
public:
    // A mark left in place would stick to the first word, and a leading "click" would then be
    // typed instead of obeyed.
    explicit WordReader(std::string_view text) : text_(text) {
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) i_ = kByteOrderMark.size();
    }

    // The next word, or false at the end of the script.
    bool next(Word& word) {
        // A comment is skipped only up to its newline, which the next turn of the loop counts, so
        // line numbers in messages stay right.
        while (i_ < text_.size()) {
            const char c = text_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
            } else if (isBlank(c)) {
                ++i_;
            } else if (c == kCommentMark) {
                while (i_ < text_.size() && text_[i_] != '\n') ++i_;
            } else if (c == kQuote) {
                // Stopping at a newline as well keeps a quote on one line. For "ab" with its
                // quotes at 0 and 3, the word is the 2 characters from 1, and reading goes on at
                // 4.
                const std::size_t close = text_.find_first_of("\"\n", i_ + 1);
                if (close == std::string_view::npos || text_[close] != kQuote)
                    fail(line_, "unterminated quote");
                word = {text_.substr(i_ + 1, close - i_ - 1), true, line_};
                i_ = close + 1;
                return true;
            } else {
                // Only white space ends a plain word, so a "#" or a quote inside it belongs to it:
                // a#b is one word of three characters.
                std::size_t end = i_;
                while (end < text_.size() && !isBlank(text_[end]) && text_[end] != '\n') ++end;
                word = {text_.substr(i_, end - i_), false, line_};
                i_ = end;
                return true;
            }
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t i_ = 0;
    int line_ = 1;
};

template <typename Number>
bool parseInteger(const Word& word, Number& value) {
    // Quoted digits are text to type, never a number. from_chars accepts a minus but no plus sign
    // and reports values that do not fit the type; the check on the end refuses words such as 12x.
    if (word.quoted) return false;
    const char* first = word.text.data();
    const char* last = first + word.text.size();
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

// Where parsed steps go: counted first, so that the script's storage is
// allocated once at its exact size, then stored.
struct StepCounter {
    std::size_t steps = 0;
    void push_back(const KeyScriptStep&) { ++steps; }
};

template <typename Steps>
void typeCharacters(std::string_view text, Steps& script) {
    // One step is made per byte, so a character that takes two bytes in UTF-8 becomes two key
    // steps.
    for (char c : text) script.push_back(KeyScriptStep::keyStep(KeyToken(1, c)));
}

template <typename Steps>
void parseInto(std::string_view text, Steps& script) {
    // Both passes must push the same number of steps for the reserved size to be exact, so nothing
    // here may depend on which kind of Steps it is given. A malformed script fails in the counting
    // pass, before any step is stored.
    WordReader words(text);
    for (Word word; words.next(word);) {
        if (word.quoted) {  // typed as it stands, even a key's name
            typeCharacters(word.text, script);
            continue;
        }
        if (word.text == "click") {
            int x = 0;
            int y = 0;
            Word wx;
            Word wy;
            // The reads run left to right and stop at the first failure, so wx and wy are set
            // before they are parsed. Operands may stand on later lines; the message still names
            // the line of "click".
            if (!words.next(wx) || !words.next(wy) || !parseInteger(wx, x) || !parseInteger(wy, y))
                fail(word.line, "click needs two integers, X and Y");
            script.push_back(KeyScriptStep::clickStep(x, y));
        } else if (word.text == "wheel") {
            int x = 0;
            int y = 0;
            int steps = 0;
            Word wx;
            Word wy;
            Word ws;
            if (!words.next(wx) || !words.next(wy) || !words.next(ws) || !parseInteger(wx, x) ||
                !parseInteger(wy, y) || !parseInteger(ws, steps) || steps == 0)
                fail(word.line, "wheel needs two integers, X and Y, and a number of steps (not 0)");
            script.push_back(KeyScriptStep::wheelStep(x, y, steps));
        } else if (word.text == "drag") {
            std::array<int, 4> at{};
            for (int& value : at) {
                Word w;
                if (!words.next(w) || !parseInteger(w, value))
                    fail(word.line, "drag needs four integers, X1 Y1 X2 Y2");
            }
            // The two steps must stay next to each other and in this order, since the backend
            // joins a release with the last press it saw: "drag 10 20 30 40" presses at (10, 20)
            // and releases at (30, 40).
            script.push_back(KeyScriptStep::dragStep(KeyScriptStep::Kind::DragFrom, at[0], at[1]));
            script.push_back(KeyScriptStep::dragStep(KeyScriptStep::Kind::DragTo, at[2], at[3]));
        } else if (word.text == "idle") {
            // The count has the width of the step's own field, and one too large for it is refused
            // by parseInteger().
            std::int64_t count = 0;
            Word wc;
            if (!words.next(wc) || !parseInteger(wc, count) || count < 0)
                fail(word.line, "idle needs a count of polls (0 or more)");
            script.push_back(KeyScriptStep::idleStep(count));
        } else if (word.text == kScreenshotKey) {
            script.push_back(KeyScriptStep::screenshotStep());
        } else if (const KeyToken* token = findNamedKey(word.text)) {
            script.push_back(KeyScriptStep::keyStep(*token));
        } else {
            // Comes last, so a word that is neither a command nor a known key is no error: "F11"
            // types F, 1 and 1. To type a command or key name itself, quote it.
            typeCharacters(word.text, script);
        }
    }
}

// A script longer than this is not a key script.
constexpr std::size_t kScriptSizeLimit = 16u << 20;
// Only the wording for the message; change it together with the limit above.
constexpr const char* kScriptSizeLimitText = "16 MiB";
constexpr std::size_t kReadPiece = 65536;

// The whole text from `fd`, at most the size limit; `what` names the
// script in messages.
std::string readScriptText(int fd, const std::string& what) {
    std::string text;
    std::string piece(kReadPiece, '\0');
    // A pipe may deliver less than a full piece, so only a read of 0 bytes means the end. A read
    // interrupted by a signal is simply tried again.
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            throw KeyScriptError("cannot read the key script " + what + ": " +
                                 std::strerror(errno));
        if (got == 0) return text;
        // Tested before appending, so the text never grows past the limit; a script of exactly
        // that size is still accepted.
        if (text.size() + static_cast<std::size_t>(got) > kScriptSizeLimit)
            throw KeyScriptError("the key script " + what + " is longer than " +
                                 kScriptSizeLimitText);
        text.append(piece.data(), static_cast<std::size_t>(got));
    }
}

KeyScript parsedScript(std::string_view text) {
    StepCounter counter;
    parseInto(text, counter);
    KeyScript script;
    script.reserve(counter.steps);
    parseInto(text, script);
    return script;
}

KeyScript readScript(const std::string& file) {
    // Standard input is not opened here, so it is not closed here either, and its file type is not
    // checked.
    if (file == "-") return parsedScript(readScriptText(STDIN_FILENO, "from standard input"));
    const std::string named = file + ": ";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw KeyScriptError("cannot read the key script " + named + std::strerror(errno));
    struct stat info {};
    std::string problem;
    // Asks about the open descriptor and not the path, so what is checked is what will be read.
    // The folder test is needed because opening a folder for reading can succeed.
    if (::fstat(fd, &info) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        problem = "it is a folder";
    else if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))
        problem = "it is neither a file nor a pipe";
    if (!problem.empty()) {
        ::close(fd);
        throw KeyScriptError("cannot read the key script " + named + problem);
    }
    std::string text;
    try {
        // The descriptor is a plain number with no owner, so it has to be closed on any exception,
        // running out of memory included, before that goes on to the caller.
        text = readScriptText(fd, file);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return parsedScript(text);
}

}  // namespace

// Only script faults become a ParseFailure; the message already holds the line number put there by
// fail().
Parsed<KeyScript> parseKeyScript(std::string_view text) {
    try {
        return parsedScript(text);
    } catch (const KeyScriptError& error) {
        return ParseFailure{error.what()};
    }
}

Parsed<KeyScript> readKeyScript(const std::string& file) {
    try {
        return readScript(file);
    } catch (const KeyScriptError& error) {
        return ParseFailure{error.what()};
    }
}

}  // namespace caelomap
