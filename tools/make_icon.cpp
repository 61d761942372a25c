// Draws the program's icon at build time with the program itself: a run on
// the bundled catalogue that shows Ursa Major's figure on the chart's black
// background, cut to a square around the Big Dipper and sharply scaled to
// each size a desktop asks for, written as OUT_FOLDER/caelomap-SIZE.png;
// and the window's own icon, at 64 pixels, as the C++ source
// OUT_FOLDER/window_icon_pixels.cpp that the window module is built with.
//
//   caelomap_make_icon CATALOGUE_FOLDER OUT_FOLDER
#include <array>
#include <cstdio>
#include <fstream>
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
constexpr std::array<int, 7> kIconSizes = {16, 24, 32, 48, 64, 128, 256};
constexpr int kWindowIconSize = 64;

RgbPicture cut(const RgbPicture& page) {
    RgbPicture square{kCutWidth, kCutHeight, {}};
    square.pixels.reserve(std::size_t{kCutWidth} * kCutHeight);
    for (int y = kCutTop; y < kCutTop + kCutHeight; ++y) {
        for (int x = kCutLeft; x < kCutLeft + kCutWidth; ++x)
            square.pixels.push_back(page.pixels[std::size_t(y) * page.width + x]);
    }
    return square;
}

// The picture as a C++ source of 0xRRGGBB words, row by row.
bool writeWindowIconSource(const RgbPicture& icon, const std::string& file) {
    std::ofstream out(file);
    out << "// Drawn by caelomap_make_icon at build time: the window's icon.\n"
           "#include \"platform/window/window_icon.h\"\n\n"
           "namespace caelomap {\n\n"
           "const std::array<std::uint32_t, kWindowIconSide * kWindowIconSide> kWindowIconPixels = "
           "{\n";
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "0x%06X,", static_cast<unsigned>(icon.pixels[i]));
        out << word << ((i + 1) % 8 == 0 ? "\n" : " ");
    }
    out << "};\n\n}  // namespace caelomap\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: caelomap_make_icon CATALOGUE_FOLDER OUT_FOLDER\n";
        return 2;
    }
    HeadlessBackend backend(parseKeyScript(kKeys).value(), false);
    ScreenServices screen(backend);
    MouseDriver mouse(backend);
    FilePrinter printer("/dev/null");
    Program program(screen, mouse, printer, argv[1]);
    if (runProgram(program, std::cerr) != 0) return 1;
    const RgbPicture square = cut(pagePicture(screen, screen.shownPage()));
    const std::string folder = argv[2];
    for (const int size : kIconSizes) {
        const std::string file = folder + "/caelomap-" + std::to_string(size) + ".png";
        std::string error;
        if (!writeRgbPng(sharpScale(square, size, size), file, error)) {
            std::cerr << "caelomap_make_icon: cannot write " << file << ": " << error << '\n';
            return 1;
        }
    }
    const std::string source = folder + "/window_icon_pixels.cpp";
    if (!writeWindowIconSource(sharpScale(square, kWindowIconSize, kWindowIconSize), source)) {
        std::cerr << "caelomap_make_icon: cannot write " << source << '\n';
        return 1;
    }
    return 0;
}
