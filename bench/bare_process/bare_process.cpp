// The baselines of the start-up benchmark: a process of the same language
// and the same libraries as the program (the C++ library and libpng) that
// does nothing, so that what it costs is the cost of any such process; and
// with --first-chart RA DEC WIDTH DEG_TO_RAD, the same process doing the
// headless start's loading and chart in plain code: the catalogue in the
// current folder loaded by the bare loader and the first chart's stars and
// grid around RA, DEC at WIDTH degrees projected and painted, with the
// program's radians per degree (the constellation's colour, the figure, the
// text and the crosshair are left out).
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include <png.h>

#include "bare_loader.h"
#include "limit_loops.h"

namespace {

float number(const char* text) { return std::strtof(text, nullptr); }

int firstChart(char** field) {
    const float degToRad = number(field[3]);
    caelomap::StarTable stars;
    stars.allocate();
    caelomap::bench::PlainPage messages = caelomap::bench::plainPage();
    std::string text;
    caelomap::bench::loadCatalogueBare(".", stars, messages, text, degToRad);
    const float pixel = caelomap::bench::bareChartProjection(
        stars, number(field[0]), number(field[1]), number(field[2]), degToRad);
    static volatile float kept;  // so that the chart is drawn for something
    kept = pixel;
    return stars.starCount > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::cout.flush();
    if (argc == 6 && std::string_view(argv[1]) == "--first-chart") return firstChart(argv + 2);
    return png_access_version_number() == 0 ? 1 : 0;
}
