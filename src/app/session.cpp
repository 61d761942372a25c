#include "app/session.h"

#include <exception>
#include <ostream>
#include <string>

#include "control/chart_layers.h"
#include "control/command_loop.h"
#include "control/startup.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "furniture/coloured_text.h"
#include "platform/machine/display_backend.h"

namespace caelomap {

namespace {

constexpr int kExitNormal = 0;
constexpr int kExitFatal = 1;

// Shows a fatal error's message on a row of its own in the error colour, on
// the page being drawn, which is shown if it was hidden.
void showFatalMessage(Program& p, const std::string& message) {
    ScreenServices& screen = p.screen;
    if (screen.activePage() != screen.shownPage())
        screen.setGraphicsPages(screen.activePage(), screen.activePage());
    screen.setTextColour(kMessageColour);
    if (screen.cursorColumn() != 1) screen.writeText("", true);
    screen.writeText(message, true);
}

// Waits until a key is pressed or the input ends.
void waitForKey(Program& p) {
    try {
        while (p.screen.pollKey().empty()) {}
    } catch (const SessionEnded&) {}
}

int endWithFatalError(Program& p, const std::string& message, std::ostream& errors) {
    errors << "caelomap: " << message << '\n';
    errors.flush();
    showFatalMessage(p, message);
    waitForKey(p);
    return kExitFatal;
}

}  // namespace

int runProgram(Program& p, std::ostream& errors) {
    p.notes = &errors;
    try {
        installChartLayers(p);
        startProgram(p);
        commandLoop(p);
        return kExitNormal;
    } catch (const SessionEnded&) {
        return kExitNormal;
    } catch (const std::exception& error) {
        // A FatalError, and as well any failure of the platform underneath
        // (memory, files), so that it is never mistaken for a normal end.
        return endWithFatalError(p, error.what(), errors);
    }
}

}  // namespace caelomap
