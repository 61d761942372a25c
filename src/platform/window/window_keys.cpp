#include "platform/window/window_keys.h"

#include <array>
#include <optional>
#include <utility>

#include <SDL_keyboard.h>

#include "platform/machine/cp437_font.h"
#include "platform/machine/key_tokens.h"
#include "platform/machine/screen_services.h"
#include "platform/text/utf8.h"

namespace caelomap {

namespace {

// The function keys give the PC's codes: F1-F10 59-68, with Alt 104-113 and
// with Ctrl 94-103, except that Ctrl-F1 and Ctrl-F2 give Alt-F1 and Alt-F2:
// desktops often keep those two for themselves. Ctrl-F5 is the window's
// screenshot key.
constexpr int kFunctionKeyCount = 10;
constexpr int kCtrlF1Code = 94;
constexpr int kKeysWithCtrlAsAlt = 2;
constexpr int kScreenshotFunctionKey = 4;  // F5, counted from F1

// The other extended keys, by SDL scan code.
// clang-format off
constexpr std::array<std::pair<SDL_Scancode, unsigned char>, 8> kCursorKeys = {{
    {SDL_SCANCODE_HOME, kScanHome}, {SDL_SCANCODE_UP, kScanUp},
    {SDL_SCANCODE_PAGEUP, kScanPgUp}, {SDL_SCANCODE_LEFT, kScanLeft},
    {SDL_SCANCODE_RIGHT, kScanRight}, {SDL_SCANCODE_DOWN, kScanDown},
    {SDL_SCANCODE_PAGEDOWN, kScanPgDn}, {SDL_SCANCODE_DELETE, kScanDel},
}};
// clang-format on

// The keypad's cursor keys, which type digits while Num Lock is on.
// clang-format off
constexpr std::array<std::pair<SDL_Scancode, unsigned char>, 8> kKeypadCursorKeys = {{
    {SDL_SCANCODE_KP_7, kScanHome}, {SDL_SCANCODE_KP_8, kScanUp},
    {SDL_SCANCODE_KP_9, kScanPgUp}, {SDL_SCANCODE_KP_4, kScanLeft},
    {SDL_SCANCODE_KP_6, kScanRight}, {SDL_SCANCODE_KP_2, kScanDown},
    {SDL_SCANCODE_KP_3, kScanPgDn}, {SDL_SCANCODE_KP_PERIOD, kScanDel},
}};
// clang-format on

bool held(const WindowKeyPress& press, int modifier) { return (press.modifiers & modifier) != 0; }

WindowKeyResult keyResult(KeyToken key) {
    return WindowKeyResult{WindowKeyResult::Action::Key, std::move(key)};
}

std::optional<WindowKeyResult> functionKey(const WindowKeyPress& press) {
    const int n = press.scancode - SDL_SCANCODE_F1;
    if (!(n >= 0 && n < kFunctionKeyCount)) return std::nullopt;
    const bool alt = held(press, KMOD_ALT);
    const bool ctrl = held(press, KMOD_CTRL);
    if (ctrl && !alt && n == kScreenshotFunctionKey) {
        if (press.repeat) return WindowKeyResult{};
        return WindowKeyResult{WindowKeyResult::Action::SaveScreenshot, {}};
    }
    int code = kScanF1 + n;
    if (alt || (ctrl && n < kKeysWithCtrlAsAlt))
        code = kScanAltF1 + n;
    else if (ctrl)
        code = kCtrlF1Code + n;
    return keyResult(extendedKey(static_cast<unsigned char>(code)));
}

std::optional<WindowKeyResult> cursorKey(const WindowKeyPress& press) {
    for (const auto& [sdl, scan] : kCursorKeys) {
        if (sdl == press.scancode) return keyResult(extendedKey(scan));
    }
    if (held(press, KMOD_NUM)) return std::nullopt;
    for (const auto& [sdl, scan] : kKeypadCursorKeys) {
        if (sdl == press.scancode) return keyResult(extendedKey(scan));
    }
    return std::nullopt;
}

// The control characters that come from key presses rather than typed text.
std::optional<char> controlCharacter(int keycode) {
    switch (keycode) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return kKeyEnter;
        case SDLK_ESCAPE: return kKeyEsc;
        case SDLK_BACKSPACE: return kKeyBackspace;
        case SDLK_TAB: return kKeyTab;
        default: return std::nullopt;
    }
}

bool isEnter(int keycode) { return keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER; }

// Ctrl-F, the find key: the one Ctrl-letter the program reads.
bool isFindKey(const WindowKeyPress& press) {
    return press.keycode == SDLK_f && held(press, KMOD_CTRL) && !held(press, KMOD_ALT);
}

// The code-page-437 byte of a typed character: printable ASCII as it is, the
// upper half through the code page's table; none for anything else (and none
// for the graphic forms of the control codes, which would read as keys).
constexpr int kFirstPrintable = 0x20;
constexpr int kLastPrintable = 0x7E;
constexpr int kUpperHalf = 0x80;
constexpr char32_t kFirstUnicodeText = 0xA0;  // below it: ASCII and the C1 controls

std::optional<char> cp437Of(char32_t cp) {
    if (cp >= kFirstPrintable && cp <= kLastPrintable) return static_cast<char>(cp);
    for (int code = kUpperHalf; code < kCp437CodeCount; ++code) {
        if (kCp437ToUnicode[static_cast<std::size_t>(code)] == cp) {
            return static_cast<char>(static_cast<unsigned char>(code));
        }
    }
    return std::nullopt;
}

}  // namespace

WindowKeyResult mapKeyPress(const WindowKeyPress& press) {
    if (held(press, KMOD_ALT) && isEnter(press.keycode)) {
        if (press.repeat) return {};
        return WindowKeyResult{WindowKeyResult::Action::ToggleFullScreen, {}};
    }
    if (auto result = functionKey(press)) return *result;
    if (auto result = cursorKey(press)) return *result;
    if (const auto c = controlCharacter(press.keycode)) return keyResult(KeyToken(1, *c));
    if (isFindKey(press)) return keyResult(KeyToken(1, kKeyCtrlF));
    return {};
}

std::vector<KeyToken> mapTypedText(std::string_view utf8) {
    std::vector<KeyToken> keys;
    for (const char32_t character : decodeUtf8(utf8)) {
        if (const auto c = cp437Of(character)) {
            keys.emplace_back(1, *c);
        } else if (character >= kFirstUnicodeText && character != kReplacementCharacter) {
            keys.push_back(unicodeKey(utf8Of(character)));
        }
    }
    return keys;
}

}  // namespace caelomap
