/*
 * Paints text by testing each glyph's bits and plotting the set ones, one cell per character to
 * the right, without wrapping.
 */
#include "furniture/overlay_text.h"

#include "platform/machine/cp437_font.h"
#include "platform/machine/screen_services.h"

namespace caelomap {

void drawOverlayText(ScreenServices& screen, int x, int y, std::string_view text, int colour) {
    constexpr unsigned kLeftmostBit = 0x80;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps codes above 127 from becoming negative indexes where char is signed.
        const Glyph& glyph = kCp437Font[static_cast<unsigned char>(text[i])];
        const int left = x + static_cast<int>(i) * kOverlayCharWidth;
        for (int row = 0; row < kOverlayCharHeight; ++row) {
            for (int column = 0; column < kOverlayCharWidth; ++column) {
                if ((glyph[static_cast<std::size_t>(row)] & (kLeftmostBit >> column)) != 0)
                    screen.plotPixelOnBackground(left + column, y + row, colour);
            }
        }
    }
}

}  // namespace caelomap
