/*
 * Builds the state of a run as JSON text by appending to a single string. stateJson drives an
 * ObjectWriter, which places names and separators, while the jsonValue overloads choose the form
 * of each value by its type. Tables in the state count from entry 1, so entry 0 is left out of the
 * arrays. The members appear in the order of the calls, and close must come last.
 */
#include "app/state_json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/program.h"
#include "platform/machine/cp437_font.h"
#include "sky/place_and_time.h"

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

// Entries first..last of a table as a JSON array on one line.
template <typename Table>
std::string jsonArray(const Table& table, std::size_t first, std::size_t last) {
    std::string out = "[";
    // Bounded by the table's size as well as by last, so a last beyond the end cuts the array
    // short instead of reading past it. When first is greater than last the result is an empty
    // array.
    for (std::size_t i = first; i <= last && i < table.size(); ++i) {
        if (i != first) out += ", ";
        out += jsonValue(table[i]);
    }
    return out + "]";
}

// The state's small tables: entries 1 to their bound.
template <typename Entry, std::size_t Size>
std::string jsonValue(const std::array<Entry, Size>& table) {
    return jsonArray(table, 1, Size - 1);
}

// Writes the members of one JSON object, one per line, with separators.
class ObjectWriter {
public:
    // Keeps a reference to the string and the bare indent pointer, so both must outlive the
    // writer. The opening brace is written here, and the object is not complete until close is
    // called.
    ObjectWriter(std::string& out, const char* indent) : out_(out), indent_(indent) { out_ += "{"; }
    template <typename Value>
    void field(const char* name, const Value& value) {
        raw(name, jsonValue(value));
    }
    // Takes text that is already JSON and inserts it unchanged. Palette and stars come this way,
    // because field would quote their arrays as strings.
    void raw(const char* name, const std::string& json) {
        // The separator is written before a member, not after it, so that the last one is not
        // followed by a comma, which JSON forbids.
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

std::string starObject(const StarTable& stars, std::size_t i) {
    return "{\"id\": " + jsonString(stars.starId[i]) + ", \"ra\": " + jsonValue(stars.starRa[i]) +
           ", \"dec\": " + jsonValue(stars.starDec[i]) +
           ", \"magCode\": " + jsonValue(stars.starMagCode[i]) +
           ", \"colour\": " + jsonValue(stars.starColour[i]) +
           ", \"x\": " + jsonValue(stars.starScreenX[i]) +
           ", \"y\": " + jsonValue(stars.starScreenY[i]) + "}";
}

std::string starsArray(const StarTable& stars) {
    // The count is tested before the cast below, where a negative number would become a huge
    // unsigned one.
    if (!stars.allocated() || stars.starCount <= 0) return "[]";
    // The lower of the count and the last valid index. With a count of 5 and tables of 4 entries,
    // stars 1 to 3 are written.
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
// The field list is expanded into one call per field, with the field's identifier as its JSON
// name. A field added to the list appears in the output by itself, but its type needs a jsonValue
// overload, and renaming it changes the output.
#define CAELOMAP_WRITE_FIELD(type, name) w.field(#name, s.name);
    CAELOMAP_CHART_STATE_FIELDS(CAELOMAP_WRITE_FIELD)
#undef CAELOMAP_WRITE_FIELD
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // A plain char may be signed. Without the cast, bytes above 127 would compare as negative
        // numbers and be taken for control codes instead of indexing the character table.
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
    // JSON has no form for NaN or an infinity, and printf would write words that a parser rejects.
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    // Nine significant digits tell any two 32-bit floats apart: 0.1f is written as 0.100000001 and
    // reads back as the same value.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

std::string stateJson(const Program& p) {
    std::string out;
    ObjectWriter w(out, "  ");
    writeChartState(w, p.state);
    std::string palette = "[";
    // Unlike the state's tables, the palette is written from entry 0.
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
    // Only a run with a moment has the member, so that the state of every
    // other run stays as it was.
    if (p.skyMoment) w.field("moment", isoMomentText(*p.skyMoment));
    w.close();
    return out + "\n";
}

}  // namespace caelomap
