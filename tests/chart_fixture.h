// A program built directly on the test backend, with the geometry and state
// that start-up gives (the geometry from start-up's own routine), for the
// chart routines' unit tests. Its printer file and catalogue folder lie in a
// temporary folder of its own, so that runs in parallel never share a file.
// `Backend` may be a FakeBackend that also records what the display shows at
// its polls or beeps.
#pragma once

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "control/startup.h"
#include "core/program.h"
#include "fake_backend.h"
#include "headless_harness.h"
#include "program_rig.h"

namespace caelomap::testing {

template <typename Backend = FakeBackend>
struct BasicChartProgram : WorkFolder, ProgramRig<Backend> {
    using Rig = ProgramRig<Backend>;
    using Rig::backend;
    using Rig::p;
    using Rig::screen;

    explicit BasicChartProgram(bool pointer = false)
        : Rig(folder.path(), folder.path() / "printer.out", pointer) {
        backend.endWhenEmpty = false;  // polls after the queued keys find none
        ChartState& s = p.state;
        // Start-up's own geometry, palette values and angle units.
        setGeometry(p);
        setPaletteValues(s);
        setAngleUnits(s);
        s.statusRow = kTextRows;
        s.firstPass = 0;
        s.drawMode = -1;
        s.lineStartX = -1;
        s.centreRaHours = 11.15f;
        s.centreDecDeg = 50.68f;
        s.fieldWidthDeg = 120;
        s.gridOn = -1;
        s.magLimitCode = 60;
        s.navMode = 1;
        s.crossHomeX = 320;
        s.crossHomeY = 168;
        s.crossX = 320;
        s.crossY = 168;
        s.mouseCursorState = -1;
        for (int k = 1; k <= kColourSlotBound; ++k) s.colourSlotConst[k] = "   ";
        p.stars.allocate();
        // Where the status routines leave the cursor, so that messages land on
        // the status row whatever state they are in.
        screen.moveCursor(s.statusRow, 1, false);
        screen.setPaletteEntry(6, 6);
        screen.setPaletteEntry(8, s.palette8Normal);
    }

    // Appends a star with a stored screen position (as a plot would leave it).
    int addPlacedStar(const std::string& id, int x, int y, int magCode = 30, int colour = 15) {
        const int i = ++p.stars.starCount;
        p.stars.starId[i] = id;
        p.stars.starMagCode[i] = static_cast<std::int16_t>(magCode);
        p.stars.starColour[i] = static_cast<std::int16_t>(colour);
        p.stars.starScreenX[i] = static_cast<std::int16_t>(x);
        p.stars.starScreenY[i] = static_cast<std::int16_t>(y);
        return i;
    }

    // Appends a star at a direction (right ascension in hours, declination in degrees).
    int addStarAt(float raHours, float decDeg, int magCode = 30, int colour = 15) {
        const int i = ++p.stars.starCount;
        p.stars.starRa[i] = raHours * 0.261845f;
        p.stars.setDeclination(i, decDeg * p.state.degToRad);
        p.stars.starMagCode[i] = static_cast<std::int16_t>(magCode);
        p.stars.starColour[i] = static_cast<std::int16_t>(colour);
        return i;
    }

    int pixel(int x, int y) const { return screen.pixelAt(screen.activePage(), x, y); }
    // Row r (1-43) of the active page's decoded text, and its attribute marks.
    std::string textRow(int row) const { return decodedTextRow(screen, screen.activePage(), row); }
    std::string colourRow(int row) const {
        return decodedColourRow(screen, screen.activePage(), row);
    }

    // Every non-background pixel of the active page, as (x, y, attribute).
    struct Pixel {
        int x, y, colour;
        bool operator==(const Pixel&) const = default;
        bool operator<(const Pixel& o) const {
            return std::tie(y, x, colour) < std::tie(o.y, o.x, o.colour);
        }
    };
    std::vector<Pixel> paintedPixels() const {
        std::vector<Pixel> out;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                if (const int c = pixel(x, y); c != 0) out.push_back({x, y, c});
            }
        }
        return out;
    }
    int countPixels(int colour) const {
        int n = 0;
        for (const Pixel& px : paintedPixels()) n += px.colour == colour;
        return n;
    }
};

using ChartProgram = BasicChartProgram<>;

}  // namespace caelomap::testing
