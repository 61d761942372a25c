// Draws the program's icon at build time with the program itself: a run on
// the bundled catalogue that shows Ursa Major's figure on the chart's black
// background, cut to a square around the Big Dipper and sharply scaled.
//
//   caelomap_make_icon CATALOGUE_FOLDER OUT.png
#include <iostream>
#include <string>

#include "app/session.h"
#include "core/program.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/key_script.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/screen_services.h"
#include "platform/pictures/png_writer.h"
#include "platform/pictures/sharp_scaling.h"
#include "platform/pictures/visual_picture.h"
#include "print/printers.h"

namespace {

using namespace caelomap;

// The first chart is centred on Ursa Major; each grid takes a poll per
// circle. The grid off, DRAW mode on, and UMA coloured, centred and drawn.
constexpr const char* kKeys = "idle 35 F4 idle 35 F6 F9 UMA idle 50";

// The square around the figure: 240 pixels across and, the pixels being
// taller than wide on the 4:3 monitor, 175 rows down.
constexpr int kCutLeft = 190;
constexpr int kCutTop = 85;
constexpr int kCutWidth = 240;
constexpr int kCutHeight = 175;
constexpr int kIconSize = 256;

RgbPicture cut(const RgbPicture& page) {
    RgbPicture square{kCutWidth, kCutHeight, {}};
    square.pixels.reserve(std::size_t{kCutWidth} * kCutHeight);
    for (int y = kCutTop; y < kCutTop + kCutHeight; ++y) {
        for (int x = kCutLeft; x < kCutLeft + kCutWidth; ++x)
            square.pixels.push_back(page.pixels[std::size_t(y) * page.width + x]);
    }
    return square;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: caelomap_make_icon CATALOGUE_FOLDER OUT.png\n";
        return 2;
    }
    HeadlessBackend backend(parseKeyScript(kKeys).value(), false);
    ScreenServices screen(backend);
    MouseDriver mouse(backend);
    FilePrinter printer("/dev/null");
    Program program(screen, mouse, printer, argv[1]);
    if (runProgram(program, std::cerr) != 0) return 1;
    const RgbPicture icon =
        sharpScale(cut(pagePicture(screen, screen.shownPage())), kIconSize, kIconSize);
    std::string error;
    if (!writeRgbPng(icon, argv[2], error)) {
        std::cerr << "caelomap_make_icon: cannot write " << argv[2] << ": " << error << '\n';
        return 1;
    }
    return 0;
}
