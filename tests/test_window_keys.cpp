/*
 * Checks the two ways in which keyboard input reaches the program. mapKeyPress turns a key press
 * with its modifiers into a key token or a window action, and mapTypedText turns UTF-8 text into a
 * list of tokens. The two must share the work without overlap: a plain letter gives nothing as a
 * key press because it arrives as text, and control characters give nothing as text because they
 * arrive as key presses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "platform/window/window_keys.h"

namespace caelomap {
namespace {

using Action = WindowKeyResult::Action;

// Two bytes, a zero and then the code. The zero sets it apart from an ordinary character, which is
// a token of one byte.
KeyToken extended(int code) { return KeyToken{'\0', static_cast<char>(code)}; }
WindowKeyResult key(KeyToken token) { return {Action::Key, std::move(token)}; }
WindowKeyResult key(char c) { return key(KeyToken(1, c)); }

// The plain function keys count up from 59, so F10 is 59 + 9 = 68, and with Alt they count from
// 104, so Alt-F5 is 108. Ctrl-F1 and Ctrl-F2 give the same codes as with Alt, but Ctrl-F3 gives
// 96. Ctrl with a letter gives its place in the alphabet, 6 for F, and Shift makes no difference.
TEST(WindowKeys, KeyPressesGiveTheProgramsTokensOrTheWindowsActions) {
    struct Case {
        const char* name;
        WindowKeyPress press;
        WindowKeyResult result;
    };
    // Marks a press that comes from holding the key down. Movement keys go on giving tokens then,
    // but the screenshot and full screen actions must not run again, so those cases expect an
    // empty result.
    constexpr bool kRepeat = true;
    // clang-format off
    const Case cases[] = {
        {"F1",            {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE},            key(extended(59))},
        {"F10",           {SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE},          key(extended(68))},
        {"Alt-F1",        {SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT},            key(extended(104))},
        {"Alt-F5",        {SDL_SCANCODE_F5, SDLK_F5, KMOD_RALT},            key(extended(108))},
        {"Ctrl-F1",       {SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL},           key(extended(104))},
        {"Ctrl-F2",       {SDL_SCANCODE_F2, SDLK_F2, KMOD_RCTRL},           key(extended(105))},
        {"Ctrl-F3",       {SDL_SCANCODE_F3, SDLK_F3, KMOD_LCTRL},           key(extended(96))},
        {"Ctrl-F5",       {SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL},           {Action::SaveScreenshot, {}}},
        {"Ctrl-F5 held",  {SDL_SCANCODE_F5, SDLK_F5, KMOD_RCTRL, kRepeat},  {}},
        {"Ctrl-Alt-F5",   {SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL | KMOD_LALT}, key(extended(108))},
        {"F5",            {SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE},            key(extended(63))},
        {"Home",          {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE},        key(extended(71))},
        {"Right held",    {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, kRepeat}, key(extended(77))},
        {"Delete",        {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE},    key(extended(83))},
        {"keypad 9",      {SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE},        key(extended(73))},
        {"keypad 9 Num",  {SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM},         {}},
        {"keypad .",      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE}, key(extended(83))},
        {"Enter",         {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE},    key('\r')},
        {"keypad Enter",  {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM}, key('\r')},
        {"Esc",           {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE},    key('\x1b')},
        {"Backspace",     {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE}, key('\b')},
        {"Tab",           {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE},          key('\t')},
        {"Alt-Enter",     {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT},    {Action::ToggleFullScreen, {}}},
        {"Alt-Enter held", {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, kRepeat}, {}},
        {"A (typed text)", {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT},           {}},
        {"Ctrl-F",        {SDL_SCANCODE_F, SDLK_f, KMOD_LCTRL},             key('\x06')},
        {"Ctrl-Shift-F",  {SDL_SCANCODE_F, SDLK_f, KMOD_RCTRL | KMOD_LSHIFT}, key('\x06')},
        {"Ctrl-Alt-F",    {SDL_SCANCODE_F, SDLK_f, KMOD_LCTRL | KMOD_LALT}, {}},
        {"F (typed text)", {SDL_SCANCODE_F, SDLK_f, KMOD_NONE},             {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // An empty result in the table is a default-made WindowKeyResult, so both the action and
        // the key have to match it.
        const WindowKeyResult got = mapKeyPress(c.press);
        EXPECT_EQ(got, c.result) << c.name << ": action " << static_cast<int>(got.action)
                                 << ", key of " << got.key.size() << " bytes";
    }
}

TEST(WindowKeys, TypedTextBecomesCodePage437CharactersOrUnicodeKeys) {
    // Makes one token per byte, so the expected strings are written in code page 437 while the
    // typed ones are in UTF-8. For example, the five typed bytes of the second accented case
    // become three tokens.
    const auto bytes = [](std::string_view keys) {
        std::vector<KeyToken> tokens;
        for (const char k : keys) tokens.emplace_back(1, k);
        return tokens;
    };
    struct Case {
        std::string typed;
        std::vector<KeyToken> keys;
    };
    // clang-format off
    const Case cases[] = {
        {"aZ 9",             bytes("aZ 9")},
        {"\xC2\xB0",         bytes("\xF8")},        // degree sign
        {"\xC3\xA9t\xC3\xA9", bytes("\x82t\x82")},  // e acute
        {"\xCE\xB1",         bytes("\xE0")},        // alpha has a glyph of its own
        // Characters the code page lacks reach the find prompt as themselves.
        {"\xCE\xB2 ",        {unicodeKey("\xCE\xB2"), " "}},               // beta
        {"\xCE\xBF\xC2\xB2",  {unicodeKey("\xCE\xBF"), "\xFD"}},            // omicron, superscript two
        {"\xE2\x82\xAC",     {unicodeKey("\xE2\x82\xAC")}},               // the euro sign
        {"\x01\x7F",         {}},                    // control characters come as key presses
        {"\xC2\x85",         {}},                    // and so do the C1 controls
        {"\xFFx",            bytes("x")},            // a malformed byte is dropped
        {"\xE2\x82",         {}},                    // a sequence cut short
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(mapTypedText(c.typed), c.keys) << "typed \"" << c.typed << "\"";
    // The UTF-8 form of beta is itself two bytes long, the size of an extended key, so handing it
    // on bare could be mistaken for one. The euro sign, with three bytes, covers a longer
    // sequence.
    for (const KeyToken& key : mapTypedText("\xCE\xB2\xE2\x82\xAC")) {
        EXPECT_TRUE(isUnicodeKey(key));
        EXPECT_NE(key.size(), 2u) << "never taken for an extended key";
    }
}

}  // namespace
}  // namespace caelomap
