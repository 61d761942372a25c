/*
 * Builds RGB pictures from the display's attribute bytes and draws two overlays on them.
 * pagePicture makes a fresh picture through the palette as it stands at the call; drawCursorMark
 * and drawWindowNote then change a picture in place. Both overlays step from line to line by
 * kScreenWidth without checking the picture's size, so they must run before any scaling.
 */
#include "platform/pictures/visual_picture.h"

#include <algorithm>
#include <array>

#include "platform/machine/cp437_font.h"
#include "platform/machine/screen_services.h"

namespace caelomap {

namespace {

// Red goes in the top byte: r = 0xAA, g = 0x55, b = 0 gives 0xAA5500.
std::uint32_t packRgb(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

// Converting the palette once up front leaves pagePicture a plain table lookup for each pixel.
std::array<std::uint32_t, kPaletteSize> paletteColours(const ScreenServices& screen) {
    std::array<std::uint32_t, kPaletteSize> colours{};
    for (int a = 0; a < kPaletteSize; ++a)
        colours[static_cast<std::size_t>(a)] = packRgb(egaColourToRgb(screen.paletteEntry(a)));
    return colours;
}

}  // namespace

RgbPicture pagePicture(const ScreenServices& screen, int page) {
    const auto colours = paletteColours(screen);
    RgbPicture picture{kScreenWidth, kScreenHeight,
                       std::vector<std::uint32_t>(std::size_t{kScreenWidth} * kScreenHeight)};
    const std::uint8_t* attributes = screen.pagePixels(page);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = colours[attributes[i] & kAttributeMask];
    return picture;
}

void drawCursorMark(const ScreenServices& screen, RgbPicture& picture) {
    const int row = screen.cursorRow();
    const int column = screen.cursorColumn();
    // Cursor positions count from 1; one outside the text grid draws nothing. Whether the cursor
    // is meant to be visible is not asked here, so the caller decides that.
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
    const std::uint32_t ink =
        paletteColours(screen)[static_cast<std::size_t>(screen.textColour() & kAttributeMask)];
    // The clamps keep the mark inside its own cell. If the first line is still below the last, the
    // loop draws nothing.
    const int firstLine = std::max(screen.cursorFirstScanLine(), 0);
    const int lastLine = std::min(screen.cursorLastScanLine(), kCellSize - 1);
    for (int line = firstLine; line <= lastLine; ++line) {
        const int y = (row - 1) * kCellSize + line;
        const int x0 = (column - 1) * kCellSize;
        std::fill_n(picture.pixels.begin() + y * kScreenWidth + x0, kCellSize, ink);
    }
}

void drawWindowNote(RgbPicture& picture, std::string_view text) {
    constexpr std::uint32_t kInk = 0xFFFFFF;
    constexpr std::uint32_t kGround = 0x000000;
    const int top = (kTextRows - 1) * kCellSize;
    for (int line = 0; line < kCellSize; ++line) {
        std::uint32_t* row = picture.pixels.data() + std::size_t(top + line) * kScreenWidth;
        for (int cell = 0; cell < kWindowNoteCells; ++cell) {
            // Going through unsigned char keeps codes above 127 from becoming negative indexes
            // where char is signed. Cells past the end of the text get a space, which wipes what
            // was there.
            const auto code = cell < static_cast<int>(text.size())
                                  ? static_cast<unsigned char>(text[std::size_t(cell)])
                                  : static_cast<unsigned char>(' ');
            const std::uint8_t bits = kCp437Font[code][std::size_t(line)];
            // Bit 7 is the leftmost pixel: a font byte of 0xC0 inks the first two pixels of the
            // cell and blanks the rest.
            for (int bit = 0; bit < kCellSize; ++bit)
                row[cell * kCellSize + bit] = (bits & (0x80u >> bit)) != 0 ? kInk : kGround;
        }
    }
}

}  // namespace caelomap
