// What one keyboard poll gives: the key token, the ordinary keys the program
// and its backends name by their character, the scan codes of the extended
// keys, and the upper-casing of typed letters.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/ascii_text.h"

namespace caelomap {

// The result of one keyboard poll: "" when no key waits, one character for an
// ordinary key, NUL and the scan code for an extended key, NUL and the UTF-8
// of a typed character that code page 437 lacks (three bytes or more: only
// the find prompt reads it, every other reader passes it by).
using KeyToken = std::string;

constexpr char kKeyCtrlF = 6;
constexpr char kKeyBackspace = 8;
constexpr char kKeyTab = 9;
constexpr char kKeyEnter = 13;
constexpr char kKeyEsc = 27;
constexpr char kKeySpace = 32;  // also the first printable character

// Scan codes of the extended keys in use.
enum ScanCode : unsigned char {
    kScanF1 = 59,
    kScanF2 = 60,
    kScanF3 = 61,
    kScanF4 = 62,
    kScanF5 = 63,
    kScanF6 = 64,
    kScanF7 = 65,
    kScanF8 = 66,
    kScanF9 = 67,
    kScanF10 = 68,
    kScanHome = 71,
    kScanUp = 72,
    kScanPgUp = 73,
    kScanLeft = 75,
    kScanRight = 77,
    kScanDown = 80,
    kScanPgDn = 81,
    kScanDel = 83,
    kScanAltF1 = 104,
    kScanAltF2 = 105,
};

// The token of an extended key: NUL, then its scan code.
inline KeyToken extendedKey(unsigned char scanCode) {
    return KeyToken{'\0', static_cast<char>(scanCode)};
}

// The token of a typed character outside code page 437, from its UTF-8.
inline KeyToken unicodeKey(std::string_view utf8) { return KeyToken(1, '\0') + std::string(utf8); }
inline bool isUnicodeKey(const KeyToken& key) { return key.size() > 2 && key[0] == '\0'; }
inline std::string_view unicodeOf(const KeyToken& key) { return std::string_view(key).substr(1); }

// Letters a-z become A-Z; every other character stays as it is.
constexpr char upperCased(char c) { return asciiUpper(c); }

}  // namespace caelomap
