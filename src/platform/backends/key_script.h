// The key script of the headless backend: the keys, clicks and empty polls
// that stand in for a person at the keyboard.
//
// A script is words separated by white space; a word starting with "#" begins
// a comment that runs to the end of the line. The words:
//   Enter Esc Space Backspace Tab      the keys 13, 27, 32, 8, 9
//   F1 ... F10 Alt-F1 Alt-F2 Home Up Down Left Right PgUp PgDn Del
//                                      the extended keys (NUL and scan code)
//   click X Y                          a left-button press at pixel (X, Y)
//   wheel X Y N                        N wheel steps (away from the user
//                                      positive) with the pointer at (X, Y)
//   drag X1 Y1 X2 Y2                   the left button pressed at (X1, Y1),
//                                      moved and released at (X2, Y2)
//   Ctrl-F5                            the screenshot key: saves what a window
//                                      would show as caelomap-DATE-TIME.png
//   idle N                             N key polls that find no key
//   "any text"                         types the characters between the
//                                      quotes, blanks included (one line)
//   any other word                     types its characters one by one
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/display_backend.h"
#include "platform/text/parsed.h"

namespace caelomap {

// One step of a script. Kept small, since a long script holds one per typed
// character: a key token is one or two bytes, stored in place.
struct KeyScriptStep {
    enum class Kind : std::uint8_t { Key, Click, Idle, Screenshot, Wheel, DragFrom, DragTo };
    Kind kind = Kind::Key;
    std::uint8_t keyLength = 0;      // Key: 1, or 2 for an extended key
    std::array<char, 2> keyBytes{};  // Key: the token one poll returns
    std::int32_t x = 0;              // Click, Wheel, DragFrom, DragTo: the pixel
    std::int32_t y = 0;
    std::int64_t count = 0;  // Idle: the number of empty polls; Wheel: its steps

    static KeyScriptStep keyStep(const KeyToken& token) {
        KeyScriptStep step;
        step.keyLength = static_cast<std::uint8_t>(std::min(token.size(), step.keyBytes.size()));
        std::copy_n(token.begin(), step.keyLength, step.keyBytes.begin());
        return step;
    }
    static KeyScriptStep clickStep(int px, int py) { return {Kind::Click, 0, {}, px, py, 0}; }
    static KeyScriptStep idleStep(std::int64_t polls) { return {Kind::Idle, 0, {}, 0, 0, polls}; }
    static KeyScriptStep screenshotStep() { return {Kind::Screenshot, 0, {}, 0, 0, 0}; }
    static KeyScriptStep wheelStep(int px, int py, int steps) {
        return {Kind::Wheel, 0, {}, px, py, steps};
    }
    // A drag is two steps: the press, then the release elsewhere.
    static KeyScriptStep dragStep(Kind end, int px, int py) { return {end, 0, {}, px, py, 0}; }
    KeyToken key() const { return KeyToken(keyBytes.data(), keyLength); }
    bool operator==(const KeyScriptStep&) const = default;
};
static_assert(sizeof(KeyScriptStep) <= 24,
              "a script holds one step per typed character: a step stays a few machine words");

using KeyScript = std::vector<KeyScriptStep>;

// Parses a script; a failure when it is malformed (a click without two
// integers, idle without a count, an unterminated quote), whose reason names
// the line and the fault.
Parsed<KeyScript> parseKeyScript(std::string_view text);

// Reads and parses the script in `file` (a file or a pipe), or standard input
// for "-"; a failure when it cannot be read, is something else (a folder, a
// device), is longer than 16 MiB or is malformed.
Parsed<KeyScript> readKeyScript(const std::string& file);

}  // namespace caelomap
