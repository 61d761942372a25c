#include "platform/text/utf8.h"

namespace caelomap {

namespace {

// The shape of a sequence by its lead byte: how many continuation bytes
// follow, the bits the lead carries, and the range the second byte must lie
// in (narrower than 80-BF where the lead alone would allow an overlong form,
// a surrogate or a value past U+10FFFF).
struct Lead {
    int following;
    unsigned char payload;
    unsigned char secondLow;
    unsigned char secondHigh;
};

constexpr unsigned char kContinuationLow = 0x80;
constexpr unsigned char kContinuationHigh = 0xBF;
constexpr unsigned kContinuationBits = 6;
constexpr unsigned char kContinuationPayload = 0x3F;

// Bytes C0, C1 and F5-FF never begin a well-formed sequence.
constexpr Lead leadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x1F, 0x80, 0xBF};
    if (byte == 0xE0) return {2, 0x0F, 0xA0, 0xBF};  // no overlong form
    if (byte == 0xED) return {2, 0x0F, 0x80, 0x9F};  // no surrogate
    if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x0F, 0x80, 0xBF};
    if (byte == 0xF0) return {3, 0x07, 0x90, 0xBF};  // no overlong form
    if (byte == 0xF4) return {3, 0x07, 0x80, 0x8F};  // nothing past U+10FFFF
    if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x07, 0x80, 0xBF};
    return {-1, 0, 0, 0};
}

constexpr char32_t kOneByteEnd = 0x80;
constexpr char32_t kTwoBytesEnd = 0x800;
constexpr char32_t kThreeBytesEnd = 0x10000;

char continuationByte(char32_t character, unsigned shift) {
    return static_cast<char>(kContinuationLow | ((character >> shift) & kContinuationPayload));
}

}  // namespace

Utf8Character firstUtf8Character(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < kContinuationLow) return {lead, 1, true};
    const Lead shape = leadOf(lead);
    if (shape.following < 0) return {kReplacementCharacter, 1, false};
    char32_t character = lead & shape.payload;
    std::size_t length = 1;
    for (int n = 0; n < shape.following; ++n, ++length) {
        if (length >= text.size()) return {kReplacementCharacter, length, false};
        const auto byte = static_cast<unsigned char>(text[length]);
        const unsigned char low = n == 0 ? shape.secondLow : kContinuationLow;
        const unsigned char high = n == 0 ? shape.secondHigh : kContinuationHigh;
        if (byte < low || byte > high) return {kReplacementCharacter, length, false};
        character = (character << kContinuationBits) | (byte & kContinuationPayload);
    }
    return {character, length, true};
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) {
        const Utf8Character next = firstUtf8Character(text);
        characters += next.character;
        text.remove_prefix(next.length);
    }
    return characters;
}

bool isWellFormedUtf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Character next = firstUtf8Character(text);
        if (!next.wellFormed) return false;
        text.remove_prefix(next.length);
    }
    return true;
}

std::string utf8Of(char32_t c) {
    std::string out;
    if (c < kOneByteEnd) {
        out += static_cast<char>(c);
    } else if (c < kTwoBytesEnd) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += continuationByte(c, 0);
    } else if (c < kThreeBytesEnd) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += continuationByte(c, 6);
        out += continuationByte(c, 0);
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += continuationByte(c, 12);
        out += continuationByte(c, 6);
        out += continuationByte(c, 0);
    }
    return out;
}

}  // namespace caelomap
