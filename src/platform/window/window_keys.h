// What the window makes of a key press and of typed text: the program's key
// tokens, or an action of the window itself (full screen, screenshot). Pure
// functions of SDL's numbers, so that they can be tested without a window;
// the SDL headers stay in the .cpp.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/machine/display_backend.h"

namespace caelomap {

// A key press as SDL reports it: SDL_Scancode, SDL_Keycode, SDL_Keymod.
struct WindowKeyPress {
    int scancode = 0;
    int keycode = 0;
    std::uint16_t modifiers = 0;
    bool repeat = false;  // an auto-repeat of a key held down
};

struct WindowKeyResult {
    enum class Action { None, Key, ToggleFullScreen, SaveScreenshot };
    Action action = Action::None;
    KeyToken key;  // Key: the token for the program
    bool operator==(const WindowKeyResult&) const = default;
};

// A key press: an extended key (function, cursor, keypad cursor keys with
// Num Lock off), one of the control keys (Enter, Esc, Backspace, Tab, and
// Ctrl-F as character 6), a key
// of the window (Alt-Enter, Ctrl-F5; their repeats do nothing), or nothing:
// printable characters come as typed text.
WindowKeyResult mapKeyPress(const WindowKeyPress& press);

// Typed text (UTF-8) as the program's one-character tokens in code page 437;
// a printable character the code page lacks as its Unicode token
// (unicodeKey), which only the find prompt takes.
std::vector<KeyToken> mapTypedText(std::string_view utf8);

}  // namespace caelomap
