// Reads text cells back from pixels: a cell holds a character when its set
// pixels are all of one attribute over attribute 0 and form exactly one glyph
// of the font. Glyph patterns are looked up by their 64 bits.
#include "platform/machine/text_decoder.h"

#include <cstdint>
#include <unordered_map>

#include "platform/machine/cp437_font.h"
#include "platform/machine/screen_services.h"

namespace caelomap {

namespace {

constexpr char kUnknownMark = '?';
constexpr char kBackgroundMark = '.';
constexpr int kFirstPrintableAscii = 33;  // the blank is the all-background cell
constexpr int kLastPrintableAscii = 126;
constexpr int kFirstUpperCode = 128;
constexpr int kFirstControlPicture = 1;
constexpr int kLastControlPicture = 31;
constexpr int kHouseCode = 127;

std::uint64_t patternOf(const Glyph& glyph) {
    std::uint64_t bits = 0;
    for (std::uint8_t row : glyph) bits = (bits << kCellSize) | row;
    return bits;
}

// Pattern to code. Where codes share a pattern the first one entered stays:
// printable ASCII, then 128-255, then the pictures of 1-31 and 127.
const std::unordered_map<std::uint64_t, unsigned char>& glyphCodes() {
    static const auto table = [] {
        std::unordered_map<std::uint64_t, unsigned char> codes;
        auto enter = [&codes](int first, int last) {
            for (int code = first; code <= last; ++code) {
                const std::uint64_t bits = patternOf(kCp437Font[static_cast<std::size_t>(code)]);
                if (bits != 0) codes.emplace(bits, static_cast<unsigned char>(code));
            }
        };
        enter(kFirstPrintableAscii, kLastPrintableAscii);
        enter(kFirstUpperCode, kCp437CodeCount - 1);
        enter(kFirstControlPicture, kLastControlPicture);
        enter(kHouseCode, kHouseCode);
        return codes;
    }();
    return table;
}

struct DecodedCell {
    std::string character;
    char attribute;
};

DecodedCell decodeCell(const ScreenServices& screen, int page, int row, int column) {
    const std::uint8_t* pixels = screen.pagePixels(page);
    const int x0 = (column - 1) * kCellSize;
    const int y0 = (row - 1) * kCellSize;
    int colour = 0;
    std::uint64_t bits = 0;
    for (int y = 0; y < kCellSize; ++y) {
        const std::uint8_t* line = pixels + (y0 + y) * kScreenWidth + x0;
        for (int x = 0; x < kCellSize; ++x) {
            bits <<= 1;
            if (line[x] == 0) continue;
            if (colour != 0 && line[x] != colour)
                return {std::string(1, kUnknownMark), kUnknownMark};
            colour = line[x];
            bits |= 1;
        }
    }
    if (colour == 0) return {" ", kBackgroundMark};
    const auto& codes = glyphCodes();
    const auto found = codes.find(bits);
    if (found == codes.end()) return {std::string(1, kUnknownMark), kUnknownMark};
    return {cp437ToUtf8(found->second), "0123456789ABCDEF"[colour & kAttributeMask]};
}

}  // namespace

std::string decodeTextGrid(const ScreenServices& screen, int page) {
    std::string characters;
    std::string attributes;
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            const DecodedCell cell = decodeCell(screen, page, row, column);
            characters += cell.character;
            attributes += cell.attribute;
        }
        characters += '\n';
        attributes += '\n';
    }
    return characters + "\n" + attributes;
}

}  // namespace caelomap
