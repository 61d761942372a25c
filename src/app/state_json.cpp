#include "app/state_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/program.h"
#include "platform/cp437_font.h"

namespace caelomap {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

std::string unicodeEscape(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", value & 0xFFFFu);
    return buffer;
}

// The JSON form of each kind of field.
std::string jsonValue(float value) { return jsonNumber(value); }
std::string jsonValue(int value) { return std::to_string(value); }
std::string jsonValue(const std::string& text) { return jsonString(text); }

// Writes the members of one JSON object, one per line, with separators.
class ObjectWriter {
public:
    ObjectWriter(std::string& out, const char* indent) : out_(out), indent_(indent) { out_ += "{"; }
    template <typename Value>
    void field(const char* name, const Value& value) {
        raw(name, jsonValue(value));
    }
    void raw(const char* name, const std::string& json) {
        out_ += first_ ? "\n" : ",\n";
        first_ = false;
        out_ += indent_;
        out_ += jsonString(name);
        out_ += ": ";
        out_ += json;
    }
    void close() { out_ += "\n}"; }

private:
    std::string& out_;
    const char* indent_;
    bool first_ = true;
};

// Entries first..last of a table as a JSON array on one line.
template <typename Table>
std::string jsonArray(const Table& table, std::size_t first, std::size_t last) {
    std::string out = "[";
    for (std::size_t i = first; i <= last && i < table.size(); ++i) {
        if (i != first) out += ", ";
        out += jsonValue(table[i]);
    }
    return out + "]";
}

std::string starObject(const StarTable& stars, std::size_t i) {
    return "{\"id\": " + jsonString(stars.starId[i]) + ", \"ra\": " + jsonValue(stars.starRa[i]) +
           ", \"dec\": " + jsonValue(stars.starDec[i]) +
           ", \"magCode\": " + jsonValue(stars.starMagCode[i]) +
           ", \"colour\": " + jsonValue(stars.starColour[i]) +
           ", \"x\": " + jsonValue(stars.starScreenX[i]) +
           ", \"y\": " + jsonValue(stars.starScreenY[i]) + "}";
}

std::string starsArray(const StarTable& stars) {
    if (!stars.allocated() || stars.starCount <= 0) return "[]";
    const std::size_t last =
        std::min<std::size_t>(static_cast<std::size_t>(stars.starCount), stars.starRa.size() - 1);
    std::string out = "[";
    for (std::size_t i = 1; i <= last; ++i) {
        out += i == 1 ? "\n    " : ",\n    ";
        out += starObject(stars, i);
    }
    return out + "\n  ]";
}

void writeChartState(ObjectWriter& w, const ChartState& s) {
    w.field("programTitle", s.programTitle);
    w.field("versionText", s.versionText);
    w.field("creditLine1", s.creditLine1);
    w.field("creditLine2", s.creditLine2);
    w.field("starFileName", s.starFileName);
    w.field("catalogueLoaded", s.catalogueLoaded);
    w.field("nameFileName", s.nameFileName);
    w.field("constFileName", s.constFileName);
    w.field("figureFileName", s.figureFileName);
    w.field("machineText", s.machineText);
    w.field("pageFlag", s.pageFlag);
    w.field("visualPage", s.visualPage);
    w.field("screenWidth", s.screenWidth);
    w.field("plotHeight", s.plotHeight);
    w.field("aspectRatio", s.aspectRatio);
    w.field("statusBandHeight", s.statusBandHeight);
    w.field("scaleNumerator", s.scaleNumerator);
    w.field("centreX", s.centreX);
    w.field("centreY", s.centreY);
    w.field("palette8Normal", s.palette8Normal);
    w.field("palette8Lines", s.palette8Lines);
    w.field("piValue", s.piValue);
    w.field("degToRad", s.degToRad);
    w.field("firstPass", s.firstPass);
    w.field("showIdentifiedName", s.showIdentifiedName);
    w.field("statusRow", s.statusRow);
    w.field("drawMode", s.drawMode);
    w.field("lineStartX", s.lineStartX);
    w.field("centreRaHours", s.centreRaHours);
    w.field("centreDecDeg", s.centreDecDeg);
    w.field("fieldWidthDeg", s.fieldWidthDeg);
    w.field("gridOn", s.gridOn);
    w.field("homeRaHours", s.homeRaHours);
    w.field("homeDecDeg", s.homeDecDeg);
    w.field("homeWidthDeg", s.homeWidthDeg);
    w.field("magLimitCode", s.magLimitCode);
    w.field("mouseActive", s.mouseActive);
    w.field("navMode", s.navMode);
    w.field("crossHomeX", s.crossHomeX);
    w.field("crossHomeY", s.crossHomeY);
    w.field("crossX", s.crossX);
    w.field("crossY", s.crossY);
    w.field("colourSlot", s.colourSlot);
    w.field("colourOnly", s.colourOnly);
    w.field("selectedConst", s.selectedConst);
    w.field("plottedRaHours", s.plottedRaHours);
    w.field("plottedDecDeg", s.plottedDecDeg);
    w.field("starsPlotted", s.starsPlotted);
    w.field("glyphX", s.glyphX);
    w.field("glyphY", s.glyphY);
    w.field("glyphMagCode", s.glyphMagCode);
    w.field("glyphColour", s.glyphColour);
    w.field("mouseM1", s.mouseM1);
    w.field("mouseM3", s.mouseM3);
    w.field("mouseM4", s.mouseM4);
    w.field("mouseM2", s.mouseM2);
    w.field("figurePending", s.figurePending);
    w.field("constNameToShow", s.constNameToShow);
    w.field("keyText", s.keyText);
    w.field("gridSuppressed", s.gridSuppressed);
    w.field("lineEndX", s.lineEndX);
    w.field("lineEndY", s.lineEndY);
    w.field("lineStartY", s.lineStartY);
    w.field("identifiedStar", s.identifiedStar);
    w.field("mouseCursorState", s.mouseCursorState);
    w.field("lineText", s.lineText);
    w.field("crossDrawn", s.crossDrawn);
    w.field("motionSteps", s.motionSteps);
    w.raw("crossSave", jsonArray(s.crossSave, 1, kCrossSaveBound));
    w.raw("colourSlotConst", jsonArray(s.colourSlotConst, 1, kColourSlotBound));
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (code < kFirstPrintable || code == kDelete) {
            out += unicodeEscape(code);
        } else if (code > kDelete) {
            out += unicodeEscape(static_cast<unsigned>(kCp437ToUnicode[code]));
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonNumber(float value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

std::string stateJson(const Program& p) {
    std::string out;
    ObjectWriter w(out, "  ");
    writeChartState(w, p.state);
    std::string palette = "[";
    for (int a = 0; a < kPaletteSize; ++a) {
        if (a != 0) palette += ", ";
        palette += jsonValue(p.screen.paletteEntry(a));
    }
    w.raw("palette", palette + "]");
    w.field("beeps", p.screen.beepCount());
    w.field("starCount", p.stars.starCount);
    w.field("properNameCount", p.stars.properNameCount);
    w.field("constellationCount", p.stars.constellationCount);
    w.field("figureCount", p.stars.figureCount);
    w.raw("stars", starsArray(p.stars));
    w.close();
    return out + "\n";
}

}  // namespace caelomap
