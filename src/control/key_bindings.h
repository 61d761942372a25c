// Every key the program answers, with what it does: the command loop's
// bindings (characters and extended keys), the navigation keys whose action
// depends on the mode, and the keys the window keeps for itself. The command
// loop dispatches through this table; `--help`, the help page's further keys
// and the documents' key tables are checked against it. A new key is one row
// here, with its description.
#pragma once

#include <span>
#include <string_view>

#include "platform/machine/key_tokens.h"

namespace caelomap {

struct Program;

enum class KeyKind : unsigned char {
    Character,   // one character, upper-cased before it is looked up
    Extended,    // NUL and a scan code
    Navigation,  // a scan code that pans (PAN mode) or moves the crosshair (CURSOR mode)
    Window,      // taken by the window before the program sees it
};

// A piece of a help-page line in its colour attribute.
struct HelpPiece {
    int colour;
    std::string_view text;
};

struct KeyBinding {
    KeyKind kind;
    unsigned char code;            // the character or the scan code; 0 for a key of the window
    std::string_view name;         // as the key script, README and the manual page name it
    std::string_view description;  // what it does, as `--help` says it
    void (*action)(Program&);      // nullptr: the navigation keys and the window's keys
    // A line for the help page's further keys, for a key the original page
    // does not show; empty for the others.
    std::span<const HelpPiece> helpPageLine = {};
    // Only the help page of a run with an observer shows its line, so that
    // the page of a run without one stays as it was.
    bool lineNeedsObserver = false;
    // Its help-page line shows only in a run whose chart has a moment (the
    // key acts in every run), so that the page of a run without one stays
    // as it was.
    bool lineNeedsMoment = false;
};

// The whole table, in the order `--help` lists it.
std::span<const KeyBinding> keyBindings();

// The binding a key token dispatches to (Character or Extended), or nullptr
// for navigation keys and keys the program ignores.
const KeyBinding* findBinding(const KeyToken& key);

}  // namespace caelomap
