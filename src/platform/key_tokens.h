// The ordinary keys the program and its backends name by their character,
// and the upper-casing of typed letters.
#pragma once

namespace caelomap {

constexpr char kKeyBackspace = 8;
constexpr char kKeyTab = 9;
constexpr char kKeyEnter = 13;
constexpr char kKeyEsc = 27;
constexpr char kKeySpace = 32;  // also the first printable character

// Letters a-z become A-Z; every other character stays as it is.
constexpr char upperCased(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace caelomap
