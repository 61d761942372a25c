/*
 * Turns Unicode characters into the bytes drawn in the text cells. cp437CodeFor looks a character
 * up in a reverse table built once, on first use, from the code page's own list, then tries a
 * look-alike through that same table, and ends at "?". cp437FromUtf8 does this for a whole string,
 * one byte per character, so the length of its result is what characterCount gives.
 */
#include "platform/machine/cp437_text.h"

#include <optional>
#include <unordered_map>

#include "platform/machine/cp437_font.h"
#include "platform/text/utf8.h"

namespace caelomap {
namespace {

constexpr unsigned char kFirstTextCode = 0x20;  // below it the codes are controls
constexpr unsigned char kUnknown = '?';

const std::unordered_map<char32_t, unsigned char>& codeOfCharacter() {
    static const std::unordered_map<char32_t, unsigned char> codes = [] {
        std::unordered_map<char32_t, unsigned char> map;
        // Counts down so that, where two codes share a character, the lower code is stored last
        // and wins.
        for (int code = kCp437CodeCount - 1; code >= kFirstTextCode; --code)
            map[kCp437ToUnicode[static_cast<std::size_t>(code)]] = static_cast<unsigned char>(code);
        return map;
    }();
    return codes;
}

// Stand-ins for the Greek letters the code page lacks, small (U+03B1 on)
// and capital (U+0391 on), in alphabetical order; final sigma has its own.
constexpr std::u32string_view kGreekSmallStandIns = U"αßΓδεznΘiklµvxoπpσστuφxyΩ";
// The "?" keeps the place of U+03A2, which is unassigned; without it the capitals from sigma on
// would shift by one.
constexpr std::u32string_view kGreekCapitalStandIns = U"ABΓDEZHΘIKLMNXOπP?ΣTYΦXYΩ";
constexpr char32_t kGreekSmallAlpha = 0x03B1;
constexpr char32_t kGreekCapitalAlpha = 0x0391;

std::optional<char32_t> standInFor(char32_t c) {
    switch (c) {
        case 0x00B9: return U'1';
        case 0x00B3: return U'3';
        case 0x2070: return U'0';
        default: break;
    }
    if (c >= 0x2074 && c <= 0x2079) return static_cast<char32_t>(U'4' + (c - 0x2074));
    // The offset from alpha is the index: U+03B7 is 6 past it and gives "n".
    if (c >= kGreekSmallAlpha && c < kGreekSmallAlpha + kGreekSmallStandIns.size())
        return kGreekSmallStandIns[c - kGreekSmallAlpha];
    if (c >= kGreekCapitalAlpha && c < kGreekCapitalAlpha + kGreekCapitalStandIns.size())
        return kGreekCapitalStandIns[c - kGreekCapitalAlpha];
    return std::nullopt;
}

// 0 can stand for "absent" because the table holds no code below 0x20.
unsigned char ownCode(char32_t c) {
    const auto& codes = codeOfCharacter();
    const auto found = codes.find(c);
    return found == codes.end() ? 0 : found->second;
}

}  // namespace

unsigned char cp437CodeFor(char32_t c) {
    if (const unsigned char code = ownCode(c)) return code;
    if (const auto standIn = standInFor(c)) {
        if (const unsigned char code = ownCode(*standIn)) return code;
    }
    return kUnknown;
}

std::string cp437FromUtf8(std::string_view text) {
    if (!isWellFormedUtf8(text)) return std::string(text);
    std::string out;
    for (const char32_t c : decodeUtf8(text)) out += static_cast<char>(cp437CodeFor(c));
    return out;
}

std::size_t characterCount(std::string_view text) {
    return isWellFormedUtf8(text) ? decodeUtf8(text).size() : text.size();
}

}  // namespace caelomap
