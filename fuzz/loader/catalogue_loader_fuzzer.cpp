// libFuzzer target: the catalogue loader on one fuzzed file (chosen by the
// environment variable CAELOMAP_FUZZ_FILE: DAT, NAM, CON or LIN) beside three
// small valid companions. Every key poll finds a key, so format errors and
// capacity reports never wait. After each load the tables must have kept their
// sizes and the counts must lie within them; anything else stops the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/catalogue_loader.h"
#include "catalogue/catalogue_records.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "program_rig.h"

namespace {

using namespace caelomap;

const char* const kFileNames[] = {"CAELOMAP.DAT", "CAELOMAP.NAM", "CAELOMAP.CON", "CAELOMAP.LIN"};
// clang-format off
const char* const kCompanions[] = {
    "ALPUMA 11037+6145  1.8      \nBETUMA 11018+5623  2.4      \n",
    "ALPUMA Dubhe\n",
    "*  NORTH\nUMA Ursa Major*\n",
    "UMA:ALP-BET.\n",
};
// clang-format on

std::filesystem::path folder;
std::filesystem::path fuzzedFile;

void writeFile(const std::filesystem::path& file, const char* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
}

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "catalogue fuzzer: %s\n", what);
        std::abort();
    }
}

void checkTables(const Program& p) {
    const StarTable& t = p.stars;
    require(t.starRa.size() == kStarBound + 1u && t.starDec.size() == kStarBound + 1u &&
                t.starMagCode.size() == kStarBound + 1u && t.starId.size() == kStarBound + 1u &&
                t.starColour.size() == kStarBound + 1u,
            "a star table changed its size");
    require(t.properNames.size() == kProperNameBound + 1u, "the name table changed its size");
    require(t.constellationNames.size() == kConstellationNameBound + 1u,
            "the constellation table changed its size");
    require(t.figureLines.size() == kFigureLineBound + 1u, "the figure table changed its size");
    require(t.starCount >= 0 && t.starCount <= kStarBound, "star count out of range");
    require(t.properNameCount >= 0 && t.properNameCount <= kProperNameBound,
            "name count out of range");
    require(t.constellationCount >= 0 && t.constellationCount <= kConstellationNameBound,
            "constellation count out of range");
    require(t.figureCount >= 2 && t.figureCount <= kFigureLineBound + 1,
            "figure count out of range");
    require(t.figureLines[1] == kBuiltInFigure, "the built-in figure was overwritten");
    require(p.state.catalogueLoaded == kCatalogueLoadedMark, "catalogue not marked loaded");
    for (int i = 1; i <= t.starCount; ++i) {
        require(t.starId[i].size() == kStarIdLength && t.starColour[i] == kPlainStarColour,
                "a star entry is not filled");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* kind = std::getenv("CAELOMAP_FUZZ_FILE");
    const std::string which = kind ? kind : "DAT";
    int fuzzed = -1;
    for (int i = 0; i < 4; ++i) {
        if (which == std::string(kFileNames[i]).substr(9)) fuzzed = i;
    }
    require(fuzzed >= 0, "CAELOMAP_FUZZ_FILE must be DAT, NAM, CON or LIN");
    std::string pattern =
        (std::filesystem::temp_directory_path() / "caelomap-fuzz-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "cannot create a temporary folder");
    folder = pattern;
    for (int i = 0; i < 4; ++i) {
        const std::string text = kCompanions[i];
        writeFile(folder / kFileNames[i], text.data(), text.size());
    }
    fuzzedFile = folder / kFileNames[fuzzed];
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFile(fuzzedFile, reinterpret_cast<const char*>(data), size);
    // One rig for the whole run (the display's pages are large), whose every
    // key poll finds a key; a fresh state and star table for each input. The
    // loader places every message itself, so a run does not depend on the
    // one before.
    static testing::ProgramRig<testing::NullBackend> rig(folder, "/dev/null", KeyToken(1, ' '));
    rig.screen.clearScreen();
    Program& p = rig.p;
    p.state = ChartState{};
    p.stars = StarTable{};
    p.state.starFileName = kFileNames[0];
    p.state.nameFileName = kFileNames[1];
    p.state.constFileName = kFileNames[2];
    p.state.figureFileName = kFileNames[3];
    p.state.piValue = 3.1415927f;
    p.state.degToRad = p.state.piValue / 180;
    p.stars.allocate();
    try {
        loadCatalogue(p);
    } catch (const FatalError& error) {
        require(false, error.what());
    }
    checkTables(p);
    return 0;
}
