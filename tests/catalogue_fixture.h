// A run of the catalogue loader alone, on the files of a temporary folder
// (or any folder), with the state that start-up prepares before it, and the
// text rows it leaves on the screen.
#pragma once

#include <filesystem>
#include <string>

#include "catalogue/catalogue_loader.h"
#include "control/startup.h"
#include "core/program.h"
#include "fake_backend.h"
#include "headless_harness.h"
#include "program_rig.h"

namespace caelomap::testing {

struct Loader : WorkFolder, ProgramRig<FakeBackend> {
    explicit Loader(bool pointer = false, const std::filesystem::path& from = {})
        : ProgramRig(from.empty() ? folder.path() : from, folder.path() / "printer.out", pointer) {
        ChartState& s = program.state;
        s.starFileName = "CAELOMAP.DAT";
        s.nameFileName = "CAELOMAP.NAM";
        s.constFileName = "CAELOMAP.CON";
        s.figureFileName = "CAELOMAP.LIN";
        setAngleUnits(s);
        program.stars.allocate();
    }

    void write(const CatalogueFiles& files) { writeCatalogue(folder, files); }
    void load() { loadCatalogue(program); }

    // Text row r (1-43) as characters and as attribute marks.
    std::string row(int r) const { return decodedTextRow(screen, 0, r); }
    std::string colours(int r) const { return decodedColourRow(screen, 0, r); }
    // The column (from 1) where the text of row r starts, 0 when it is empty.
    int startColumn(int r) const {
        const std::size_t at = row(r).find_first_not_of(' ');
        return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
    }

    // The rig's program and mouse driver under the names the loader tests use.
    Program& program = p;
    MouseDriver& mouseDriver = mouse;
};

// The bundled catalogue's star table, loaded once for the tests that only
// read it.
inline const StarTable& bundledStars() {
    static const StarTable stars = [] {
        Loader l(false, bundledCatalogue());
        l.load();
        return l.program.stars;
    }();
    return stars;
}

}  // namespace caelomap::testing
