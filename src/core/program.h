// Everything one run of CAELOMAP works on: the state record, the star table,
// the emulated display, the mouse driver, the printer and the folder the
// catalogue is read from. Every routine takes the run as its only argument,
// reads and writes its fields, and returns nothing.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/chart_layer.h"
#include "core/chart_page_style.h"
#include "core/chart_state.h"
#include "core/deep_sky_table.h"
#include "core/grid_tables.h"
#include "core/observer.h"
#include "core/star_table.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/screen_services.h"

namespace caelomap {

class PrinterPort;

// A failure that ends the run after its message (for example a missing
// catalogue file). The program exits with status 1.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The constellation prompt's record of the selection in progress (F7, F9,
// F10): whether the list screen has replaced the chart, and the next
// constellation-file line the list shows. Both are reset at every prompt.
struct ConstellationPrompt {
    Integer listShown = 0;
    Integer listPosition = 1;
};

struct Program {
    Program(ScreenServices& screenServices, MouseDriver& mouseDriver, PrinterPort& printerPort,
            std::filesystem::path catalogueFolder)
        : screen(screenServices),
          mouse(mouseDriver),
          printer(printerPort),
          catalogueDirectory(std::move(catalogueFolder)) {}

    ChartState state;
    StarTable stars;
    ScreenServices& screen;
    MouseDriver& mouse;
    PrinterPort& printer;
    std::filesystem::path catalogueDirectory;  // where the four catalogue files are read
    bool quitRequested = false;                // set by Q; the command loop then ends
    ConstellationPrompt constellationPrompt;
    // Where the sky is watched from (--observer); without one the first chart
    // is centred on Ursa Major.
    std::optional<Observer> observer;
    // The moment the chart shows: the observer's clock at start-up and on N,
    // --time when no place is given, or where the clock keys moved it. The
    // Sun, the Moon and the planets are drawn for it. Without one the chart
    // is the catalogue's alone.
    std::optional<UtcMoment> skyMoment;
    // The time zone the chart's moment is shown and read in when the run has
    // no observer (--zone or TZ); empty: the computer's own.
    std::string momentZone;
    // The step of the clock keys and of M with an observer, once a step was
    // typed at the T prompt; until then [ and ] step an hour and M a quarter.
    std::optional<std::chrono::milliseconds> clockStep;
    // The title screen's caption of the first chart; empty: the constellation's.
    std::string firstChartCaption;
    // What the chart is drawn from, layer by layer (the stars first).
    LayerList layers;
    // The deep-sky objects of the fifth catalogue file (none when it is missing).
    DeepSkyTable deepSky;
    // Where notes that are not worth a screen message go (standard error
    // when unset): a missing deep-sky file.
    std::ostream* notes = nullptr;
    // The last text searched with "/", which Up at its empty prompt recalls.
    std::string lastSearch;
    // The grid's sines and cosines for the last field it was drawn on.
    GridTables gridTables;
    // The inks of the chart page that C prints.
    ChartPageStyle chartPageStyle = ChartPageStyle::Paper;
};

// The state's parameter block of mouse-driver calls.
inline MouseRegisters mouseRegistersOf(ChartState& s) {
    return {s.mouseM1, s.mouseM2, s.mouseM3, s.mouseM4};
}

// One call of the mouse driver with the state's parameter block.
inline void callMouseDriver(Program& p) {
    p.mouse.mouseCall(p.state.mouseM1, p.state.mouseM2, p.state.mouseM3, p.state.mouseM4);
}

// The mouse detection over the state's fields.
inline void detectMouse(Program& p) {
    detectMouse(p.mouse, mouseRegistersOf(p.state), p.state.mouseActive, p.state.mouseCursorState);
}

}  // namespace caelomap
