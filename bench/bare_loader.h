// The catalogue loader's own work in plain code, for the baselines of the
// loader and of the start-up: the four files read with the same system
// calls, the star file split at its line ends, each record's five fields
// read and converted with the loader's operations and stored with the
// declination's sine and cosine and the identifier, each line of the other
// files copied into its table entry, and the progress messages drawn as
// 8 x 8 cells into a plain page.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/catalogue_records.h"
#include "core/colour_roles.h"
#include "core/sky_units.h"
#include "core/star_table.h"
#include "limit_loops.h"
#include "platform/machine/cp437_font.h"
#include "platform/machine/rounding.h"

namespace caelomap::bench {

// A file read whole as the loader reads one: opened without blocking,
// sized by fstat, read with one byte to spare, then the read that finds
// the end.
inline void readWhole(const std::filesystem::path& file, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (ssize_t got; (got = ::read(fd, text.data() + filled, text.size() - filled)) > 0;) {
        filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    ::close(fd);
}

// The lines of a text, each handed to `take`.
template <typename Take>
void eachLine(std::string_view text, Take take) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        take(text.substr(at, end - at));
        at = end + 1;
    }
}

// A field of digits, blanks, a sign and a point, as a double.
inline double fieldValue(std::string_view field) {
    double value = 0, scale = 1;
    bool negative = false, point = false;
    for (const char c : field) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (point) scale *= 10;
        } else if (c == '.') {
            point = true;
        } else if (c == '-') {
            negative = true;
        }
    }
    return (negative ? -value : value) / scale;
}

// One star record into entry i, with the loader's conversions.
inline void storeBare(StarTable& t, int i, std::string_view r, float degToRad) {
    const float hours =
        static_cast<float>(fieldValue(r.substr(7, 2)) + fieldValue(r.substr(9, 3)) / 600.0);
    t.starRa[i] = static_cast<float>(static_cast<double>(hours) * kRadiansPerHourDouble);
    const double sign = r[12] == '-' ? -1.0 : 1.0;
    const float degrees = static_cast<float>(
        sign * (fieldValue(r.substr(13, 2)) + fieldValue(r.substr(15, 2)) / 60.0));
    t.setDeclination(i, static_cast<float>(static_cast<double>(degrees) * degToRad));
    t.starMagCode[i] = roundToInt16(fieldValue(r.substr(18, 4)) * 10.0);
    t.starId[i].assign(r.substr(0, 6));
    t.starColour[i] = kPlainStarColour;
}

// The characters of the progress messages as 8 x 8 cells of a plain page,
// row after row from the top.
inline void drawCells(PlainPage& page, std::string_view text, std::uint8_t colour) {
    for (std::size_t n = 0; n < text.size(); ++n) {
        const Glyph& glyph = kCp437Font[static_cast<unsigned char>(text[n])];
        const std::size_t x0 = (n % 80) * 8, y0 = (n / 80) * 8;
        for (int gy = 0; gy < kGlyphRows; ++gy) {
            std::uint8_t* row = page.data() + (y0 + static_cast<std::size_t>(gy)) * 640 + x0;
            for (int gx = 0; gx < 8; ++gx) row[gx] = ((glyph[gy] >> (7 - gx)) & 1) ? colour : 0;
        }
    }
}

constexpr std::string_view kLoadingMessages =
    "Loading CAELOMAP data files ... PLEASE WAIT"
    "Mouse Driver NOT found (or disabled)"
    "Loading Star Data into Memory from CAELOMAP.DAT"
    "Loading Star Names into Memory from CAELOMAP.NAM"
    "Loading Constellation Names into Memory from CAELOMAP.CON"
    "Loading Constellation Lines into Memory from CAELOMAP.LIN";

// The four bundled files loaded into `t` (allocated) by the plain code,
// with the messages drawn into `page`; `text` is the reading buffer.
inline void loadCatalogueBare(const std::filesystem::path& folder, StarTable& t, PlainPage& page,
                              std::string& text, float degToRad) {
    drawCells(page, kLoadingMessages, 4);
    readWhole(folder / "CAELOMAP.DAT", text);
    int i = 1;
    eachLine(text, [&](std::string_view r) {
        if (r.size() == kStarRecordLength && i <= kStarBound) storeBare(t, i++, r, degToRad);
    });
    t.starCount = static_cast<std::int16_t>(i - 1);
    struct TextTable {
        const char* file;
        std::vector<std::string>* entries;
        std::size_t first;
    };
    t.figureLines[1] = kBuiltInFigure;
    const TextTable tables[] = {{"CAELOMAP.NAM", &t.properNames, 1},
                                {"CAELOMAP.CON", &t.constellationNames, 1},
                                {"CAELOMAP.LIN", &t.figureLines, 2}};  // 1 is built in
    for (const TextTable& table : tables) {
        readWhole(folder / table.file, text);
        std::size_t k = table.first;
        eachLine(text, [&](std::string_view line) {
            if (k < table.entries->size()) (*table.entries)[k++].assign(line);
        });
    }
}

}  // namespace caelomap::bench
