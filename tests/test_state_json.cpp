/*
 * Checks the JSON that describes a chart's state and its run, from single strings and numbers up
 * to the file written by the real program. The reader used for the checks is tested first, since
 * the later tests parse the output with it and trust its refusals. Most state tests fill a program
 * that is never run, call stateJson and compare the parsed members with what was stored. The
 * member names and their order are held against a list written by hand, while a macro over the
 * state's own field list checks that no value lands under another field's name.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/state_json.h"
#include "core/program.h"
#include "fake_backend.h"
#include "headless_harness.h"
#include "json_reader.h"
#include "process_runner.h"
#include "program_rig.h"

namespace caelomap {
namespace {

using testing::JsonValue;
using testing::parseJson;

// clang-format off
// The members of the --state JSON in the order it writes them, the names
// that scripts reading it depend on: the chart's state, then the run's.
// Written out here, not taken from the field list, so that renaming or
// moving a field fails.
const std::vector<std::string> kStateJsonMembers = {
    "programTitle", "versionText", "creditLine1", "creditLine2", "starFileName",
    "catalogueLoaded", "nameFileName", "constFileName", "figureFileName", "machineText",
    "pageFlag", "visualPage",
    "screenWidth", "plotHeight", "aspectRatio", "statusBandHeight", "scaleNumerator", "centreX",
    "centreY", "palette8Normal", "palette8Lines", "piValue", "degToRad", "firstPass",
    "showIdentifiedName", "statusRow", "drawMode", "lineStartX",
    "centreRaHours", "centreDecDeg", "fieldWidthDeg", "gridOn", "homeRaHours", "homeDecDeg",
    "homeWidthDeg", "magLimitCode", "mouseActive", "navMode", "crossHomeX", "crossHomeY",
    "crossX", "crossY",
    "colourSlot", "colourOnly", "selectedConst",
    "plottedRaHours", "plottedDecDeg", "starsPlotted",
    "glyphX", "glyphY", "glyphMagCode", "glyphColour",
    "mouseM1", "mouseM3", "mouseM4", "mouseM2", "figurePending", "constNameToShow", "keyText",
    "gridSuppressed", "lineEndX", "lineEndY", "lineStartY", "identifiedStar", "mouseCursorState",
    "lineText", "crossDrawn",
    "motionSteps",
    "crossSave", "colourSlotConst",
    // The run's.
    "palette", "beeps", "starCount", "properNameCount", "constellationCount", "figureCount",
    "stars",
};

// The reader these tests check the program's JSON with must itself refuse
// what is not JSON, or "valid JSON" below would mean little.
TEST(StateJson, TheTestReaderRefusesWhatIsNotJson) {
    // Each text breaks the grammar in its own way, and some look harmless: 01 has a leading zero,
    // the raw byte 01 is an unescaped control character, C3 is a UTF-8 sequence cut short and C0
    // AF is an overlong one.
    const char* const invalid[] = {
        "",          "{\"a\":1,}",   "[1,]",        "[01]",       "[1.]",       "[-]",
        "[.5]",      "[1e]",          "\"\x01\"",    "\"\xC3\"",   "\"\xC0\xAF\"", "\"\\x\"",
        "\"\\u12\"",   "{} x",          "{a:1}",       "['a']",      "[nul]",      "{\"a\" 1}",
        "\"open",     "[1 2]",
    };
    for (const char* text : invalid) EXPECT_THROW(parseJson(text), testing::JsonError) << text;

    // One value that uses much of what is allowed: spaces around it, an exponent (-0.5e3 is -500),
    // the three literals, an empty object, and an escape that must come back as the two UTF-8
    // bytes C3 A9.
    const JsonValue value = parseJson(" {\"a\": [1, -0.5e3, true, false, null, \"\\u00e9\\n\"], \"b\": {}} ");
    ASSERT_EQ(value["a"].array.size(), 6u);
    EXPECT_EQ(value["a"][1].number, -500);
    EXPECT_TRUE(value["a"][2].boolean);
    EXPECT_EQ(value["a"][4].type, JsonValue::Type::Null);
    EXPECT_EQ(value["a"][5].string, "\xC3\xA9\n");
    EXPECT_EQ(value["b"].type, JsonValue::Type::Object);
}

TEST(StateJson, StringsAreAsciiJsonOfTheirCodePage437Characters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "\"\""},
        {"UMA", "\"UMA\""},
        {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
        {std::string("\0;", 2), "\"\\u0000;\""},
        {"\t\r\n\x1b\x7f", "\"\\u0009\\u000d\\u000a\\u001b\\u007f\""},
        {"12\xF8", "\"12\\u00b0\""},
        {"\xE0UMA", "\"\\u03b1UMA\""},
        {"\xC5\x10\x11\x12", "\"\\u253c\\u0010\\u0011\\u0012\""},
        {"\xFF", "\"\\u00a0\""},
    };
    for (const auto& [text, json] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(jsonString(text), json);
    }
    // Every byte value gives valid JSON; the characters above 127 read back
    // as the UTF-8 of their code-page-437 characters.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const JsonValue parsed = parseJson(jsonString(all));
    // Codes 0 to 127 are one byte each in UTF-8, so this half can be compared byte for byte. The
    // upper half grows to two or three bytes a character, and two samples of it follow.
    EXPECT_EQ(parsed.string.substr(0, 128), all.substr(0, 128));
    EXPECT_EQ(parseJson(jsonString("\xF8")).string, "\xC2\xB0");       // degree sign
    EXPECT_EQ(parseJson(jsonString("\xC5")).string, "\xE2\x94\xBC");  // box cross
}

TEST(StateJson, FloatsReadBackExactlyAndNonFiniteValuesAreNull) {
    // The list holds the awkward ends of the range: negative zero, 1e-45 and 1e-38, which lie
    // below the smallest normal float, and the largest finite float.
    const std::vector<float> values = {0.0f,       -0.0f,      1.0f,  0.73f,   167.5f,
                                       3.1415927f, 0.0174533f, 1e-45f, 1e-38f, 3.4028235e38f,
                                       -11.061667f, 0.261845f};
    for (float v : values) {
        SCOPED_TRACE(v);
        const std::string text = jsonNumber(v);
        const JsonValue parsed = parseJson(text);
        ASSERT_EQ(parsed.type, JsonValue::Type::Number);
        const float back = std::strtof(text.c_str(), nullptr);
        // The bytes are compared because == takes -0.0 and 0.0 as equal and would miss a lost
        // sign.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
    }
    // JSON has no spelling for NaN or infinity, so null stands in and the document stays readable.
    EXPECT_EQ(jsonNumber(std::numeric_limits<float>::quiet_NaN()), "null");
    EXPECT_EQ(jsonNumber(std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(jsonNumber(-std::numeric_limits<float>::infinity()), "null");
}

// A program on the test backend, not run: its state is set by the test.
struct Bench : testing::ProgramRig<testing::FakeBackend> {
    Bench() : ProgramRig(".", "/dev/null") {}
};
// clang-format on

TEST(StateJson, HoldsEveryFieldInOrderAndTheStars) {
    Bench bench;
    Program& p = bench.p;
    p.state.keyText = std::string("\0;", 2);
    p.state.lineText = "Loading \xE0 \"quoted\"";
    p.state.centreY = 167.5f;
    p.state.fieldWidthDeg = std::numeric_limits<float>::quiet_NaN();
    p.state.crossHomeY = 168;
    p.state.mouseM2 = -1;
    // Entry k holds k * 10, entry 0 included. The JSON starts at entry 1, so its first number must
    // be 10 and its 22nd 220; a 0 in front would mean that the unused entry had slipped in.
    for (int k = 0; k <= kCrossSaveBound; ++k) p.state.crossSave[k] = static_cast<Integer>(k * 10);
    for (int k = 0; k <= kColourSlotBound; ++k)
        p.state.colourSlotConst[k] = "S" + std::to_string(k);
    // The star tables have to be allocated before entries are written; a fresh program has none,
    // as the test after this one relies on.
    p.stars.allocate();
    p.stars.starCount = 2;
    p.stars.starId[1] = "ALPUMA";
    p.stars.starRa[1] = 2.8964f;
    p.stars.setDeclination(1, 1.0777f);
    p.stars.starMagCode[1] = 18;
    p.stars.starColour[1] = 14;
    p.stars.starScreenX[1] = 300;
    p.stars.starScreenY[1] = 100;
    p.stars.starId[2] = "BET\xFF\xFF\xFF";
    p.stars.starScreenX[2] = -1;
    p.stars.starScreenY[2] = -1;
    // This entry lies past starCount, which is 2. It is filled so that a writer going by the
    // table's size instead of the count would show a third star.
    p.stars.starId[3] = "NOTLOADED";
    p.stars.properNameCount = 5;
    p.stars.figureCount = 2;
    // A changed entry proves that the palette is taken from the screen as it stands and not from a
    // fixed default.
    bench.screen.setPaletteEntry(8, 52);

    const JsonValue json = parseJson(stateJson(p));
    ASSERT_EQ(json.type, JsonValue::Type::Object);
    std::vector<std::string> names;
    for (const auto& member : json.object) names.push_back(member.first);
    // Comparing the whole vectors catches a missing, added, renamed or moved member at once, since
    // the reader keeps the members in the order of the text.
    EXPECT_EQ(names, kStateJsonMembers);

    EXPECT_EQ(json["keyText"].string, std::string("\0;", 2));
    EXPECT_EQ(json["lineText"].string, "Loading \xCE\xB1 \"quoted\"");
    EXPECT_EQ(json["centreY"].number, 167.5);
    EXPECT_EQ(json["fieldWidthDeg"].type, JsonValue::Type::Null);
    EXPECT_EQ(json["crossHomeY"].number, 168);
    EXPECT_EQ(json["mouseM2"].number, -1);

    ASSERT_EQ(json["crossSave"].array.size(), 22u);
    EXPECT_EQ(json["crossSave"][0].number, 10);
    EXPECT_EQ(json["crossSave"][21].number, 220);
    ASSERT_EQ(json["colourSlotConst"].array.size(), 6u);
    EXPECT_EQ(json["colourSlotConst"][0].string, "S1");
    EXPECT_EQ(json["colourSlotConst"][5].string, "S6");

    ASSERT_EQ(json["palette"].array.size(), 16u);
    for (int a = 0; a < 16; ++a) EXPECT_EQ(json["palette"][a].number, bench.screen.paletteEntry(a));
    EXPECT_EQ(json["palette"][8].number, 52);
    EXPECT_EQ(json["starCount"].number, 2);
    EXPECT_EQ(json["properNameCount"].number, 5);
    EXPECT_EQ(json["figureCount"].number, 2);

    const JsonValue& stars = json["stars"];
    ASSERT_EQ(stars.array.size(), 2u);
    std::vector<std::string> starFields;
    for (const auto& member : stars[0].object) starFields.push_back(member.first);
    EXPECT_EQ(starFields,
              (std::vector<std::string>{"id", "ra", "dec", "magCode", "colour", "x", "y"}));
    EXPECT_EQ(stars[0]["id"].string, "ALPUMA");
    // The reader gives a double, and 2.8964 as a double is not the float nearest to it. Narrowing
    // first makes the comparison exact; 167.5 above needs no cast because both types hold it
    // exactly.
    EXPECT_EQ(static_cast<float>(stars[0]["ra"].number), 2.8964f);
    EXPECT_EQ(static_cast<float>(stars[0]["dec"].number), 1.0777f);
    EXPECT_EQ(stars[0]["magCode"].number, 18);
    EXPECT_EQ(stars[0]["colour"].number, 14);
    EXPECT_EQ(stars[0]["x"].number, 300);
    EXPECT_EQ(stars[0]["y"].number, 100);
    // Each 0xFF in the id is a no-break space in code page 437, U+00A0, which is C2 A0 in UTF-8.
    EXPECT_EQ(stars[1]["id"].string, "BET\xC2\xA0\xC2\xA0\xC2\xA0");
    EXPECT_EQ(stars[1]["x"].number, -1);
}

TEST(StateJson, WithoutTablesTheStarsAreEmpty) {
    Bench bench;
    const JsonValue json = parseJson(stateJson(bench.p));
    EXPECT_EQ(json["stars"].type, JsonValue::Type::Array);
    EXPECT_TRUE(json["stars"].array.empty());
    EXPECT_EQ(json["starCount"].number, 0);
}

// A value of its own for each field, so that the JSON shows which member
// every field went to.
void setDistinct(float& value, int k) { value = static_cast<float>(k) + 0.5f; }
void setDistinct(Integer& value, int k) { value = static_cast<Integer>(k); }
void setDistinct(std::string& value, int k) { value = "field " + std::to_string(k); }
// Tables get k * 100 + i: a table that is field 5 holds 500, 501 and so on, so a shifted entry
// shows as well as a swapped field. The overloads for single values must stay above this template,
// or its call would not find them.
template <typename Entry, std::size_t Size>
void setDistinct(std::array<Entry, Size>& table, int k) {
    for (std::size_t i = 0; i < Size; ++i) setDistinct(table[i], k * 100 + static_cast<int>(i));
}

// The type is tested first so that null or a string cannot pass for a number. The double is then
// narrowed, because the text promises to give back the float and not its exact decimal value.
bool holds(const JsonValue& json, float value) {
    return json.type == JsonValue::Type::Number && static_cast<float>(json.number) == value;
}
bool holds(const JsonValue& json, Integer value) {
    return json.type == JsonValue::Type::Number && json.number == value;
}
bool holds(const JsonValue& json, const std::string& value) {
    return json.type == JsonValue::Type::String && json.string == value;
}
// A table shows entries 1 to its bound; entry 0 is never used.
template <typename Entry, std::size_t Size>
bool holds(const JsonValue& json, const std::array<Entry, Size>& table) {
    // The array is one shorter than the table, and table entry i sits at array index i - 1. A
    // wrong length fails before any entry is read.
    if (json.type != JsonValue::Type::Array || json.array.size() != Size - 1) return false;
    for (std::size_t i = 1; i < Size; ++i)
        if (!holds(json.array[i - 1], table[i])) return false;
    return true;
}

TEST(StateJson, EveryFieldShowsItsOwnValue) {
    Bench bench;
    ChartState& s = bench.p.state;
    int k = 0;
// Expanded once for each field in the list, so k runs 1, 2, 3 and a field added to the list is
// covered without touching this test. The overload of setDistinct follows from the field's type.
#define CAELOMAP_SET_FIELD(type, name) setDistinct(s.name, ++k);
    CAELOMAP_CHART_STATE_FIELDS(CAELOMAP_SET_FIELD)
#undef CAELOMAP_SET_FIELD
    const JsonValue json = parseJson(stateJson(bench.p));
// #name turns the field's name into the member it must appear under. has() comes first, so a
// missing member fails with its name instead of being looked up.
#define CAELOMAP_CHECK_FIELD(type, name) \
    EXPECT_TRUE(json.has(#name) && holds(json[#name], s.name)) << #name;
    CAELOMAP_CHART_STATE_FIELDS(CAELOMAP_CHECK_FIELD)
#undef CAELOMAP_CHECK_FIELD
}

// The program's --state output after a run on a small catalogue whose texts
// hold bytes above 127.
TEST(StateJson, TheProgramWritesValidJsonForARun) {
    testing::TempFolder folder;
    testing::writeCatalogue(folder,
                            {{testing::starRecord("ALPUMA", 11, 37, '+', 61, 45, 1.8),
                              testing::starRecord("\xE0\xE1\xE2UMA", 11, 1, '+', 56, 23, 2.4)},
                             {"ALPUMA Dubhe \xF8"},
                             {"UMAUrsa Major*"},
                             {"UMA:ALP-\xE0\xE1."}});
    folder.write("keys", "idle 3 F3 S\n");
    const testing::ProcessResult run =
        testing::runProgramProcess("--headless --keys keys --state state.json", folder.path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::string text = testing::readWholeFile(folder.path() / "state.json");
    // The cast matters where char is signed: a byte such as 0xE0 would be negative there and pass
    // as less than 0x80.
    for (char c : text) ASSERT_LT(static_cast<unsigned char>(c), 0x80u) << "plain ASCII";
    JsonValue json;
    // The value is declared outside the macro so that the checks below can use it once parsing has
    // succeeded.
    ASSERT_NO_THROW(json = parseJson(text)) << text;
    for (const auto& name : kStateJsonMembers) EXPECT_TRUE(json.has(name)) << name;
    EXPECT_EQ(json["starFileName"].string, "CAELOMAP.DAT");
    EXPECT_EQ(json["starCount"].number, 2);
    ASSERT_EQ(json["stars"].array.size(), 2u);
    EXPECT_EQ(json["stars"][1]["id"].string,
              "\xCE\xB1\xC3\x9F\xCE\x93UMA");  // alpha, sharp s, gamma
    EXPECT_EQ(json["properNameCount"].number, 1);
    EXPECT_EQ(json["figureCount"].number, 3);
    EXPECT_FALSE(json.has("moment")) << "a run without a moment has no such member";

    const testing::ProcessResult timed = testing::runProgramProcess(
        "--headless --keys keys --state timed.json --time 2027-01-01T22:00+01:00", folder.path());
    EXPECT_EQ(timed.exitStatus, 0) << timed.err;
    const JsonValue timedJson = parseJson(testing::readWholeFile(folder.path() / "timed.json"));
    // The moment is written in UTC with seconds: 22:00 at +01:00 is 21:00:00Z.
    EXPECT_EQ(timedJson["moment"].string, "2027-01-01T21:00:00Z");
}

}  // namespace
}  // namespace caelomap
