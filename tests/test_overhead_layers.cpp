// The layers of an overhead chart on the bundled catalogue: the whole sky
// above the horizon on screen (against astropy's altitudes, stored in
// tests/overhead_reference.h), the standing horizon after every kind of
// replot and repaint, the compass points, the constellation figures (F) and
// the names (L).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/figures.h"
#include "chart/horizon.h"
#include "chart/projection.h"
#include "headless_harness.h"
#include "horizon/horizon_layer.h"
#include "labels/label_layer.h"
#include "overhead_reference.h"
#include "platform/machine/cp437_font.h"
#include "platform/machine/screen_services.h"
#include "sky/horizontal.h"
#include "sky/place_and_time.h"
#include "sky_fixture.h"

namespace caelomap {
namespace {

using testing::HeadlessRun;

constexpr GeoPlace kBerlin{52.5, 13 + 22 / 60.0};  // the zone table's Berlin
constexpr GeoPlace kSydney{-(33 + 52 / 60.0), 151 + 13 / 60.0};
constexpr const char* kBerlinNight = "2027-01-02T22:00+01:00";
constexpr const char* kSydneyNight = "2027-01-02T22:00+11:00";
constexpr int kHorizonColour = 10;
constexpr int kCompassColour = 14;
constexpr int kFigureAttribute = 8;
// The zenith field's horizon: 57600 / 260 pixels across, x 0.73 up and down,
// around the chart's centre pixel (320, 168).
constexpr double kHorizonRadiusX = 57600.0 / 260;
constexpr double kHorizonRadiusY = kHorizonRadiusX * 0.73;

UtcMoment at(const char* iso) {
    const Parsed<UtcMoment> read = readMoment(iso);
    EXPECT_TRUE(read.ok()) << iso << ": " << read.reason();
    return read.valueOr(UtcMoment{});
}

HeadlessRun runAt(const std::string& keys, const GeoPlace& place, const char* iso,
                  const char* zone) {
    testing::HeadlessOptions options;
    options.observer = Observer{place, at(iso), true, {}, zone, {}};
    return testing::runHeadless(keys, testing::bundledCatalogue(), options);
}

HeadlessRun berlin(const std::string& keys) {
    return runAt(keys, kBerlin, kBerlinNight, "Europe/Berlin");
}

// Where a star of the run lies against the zenith field's horizon ellipse:
// below 1 inside it.
double ellipseRadius(const HeadlessRun& run, int star) {
    const double dx = (run.stars.starScreenX[star] - 320) / kHorizonRadiusX;
    const double dy = (run.stars.starScreenY[star] - 168) / kHorizonRadiusY;
    return std::hypot(dx, dy);
}

// The zenith field's mask: the circle at its four extremes, and the corners
// outside it blank.
void expectHorizonMask(const HeadlessRun& run) {
    EXPECT_EQ(run.pixel(98, 168), kHorizonColour);
    EXPECT_EQ(run.pixel(542, 168), kHorizonColour);
    EXPECT_EQ(run.pixel(320, 6), kHorizonColour);
    EXPECT_EQ(run.pixel(320, 330), kHorizonColour);
    int lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            lit += (run.pixel(x, y) != 0) + (run.pixel(639 - x, 334 - y) != 0);
    EXPECT_EQ(lit, 0);
}

// On any other chart: the horizon's points that fall on the chart (every
// degree of azimuth) are drawn in the horizon's colour, give or take a pixel.
void expectHorizonLine(const HeadlessRun& run, const GeoPlace& place, UtcMoment moment) {
    int onChart = 0;
    int drawn = 0;
    for (int azimuth = 0; azimuth < 360; ++azimuth) {
        const SkyPosition point = horizontalToJ2000(place, moment, azimuth, 0);
        float x = 0, y = 0;
        if (!placeDirection(run.state, static_cast<float>(point.raHours),
                            static_cast<float>(point.decDeg), x, y))
            continue;
        ++onChart;
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const int px = static_cast<int>(std::lround(x)) + dx;
                const int py = static_cast<int>(std::lround(y)) + dy;
                found = px >= 0 && px < 640 && py >= 0 && py < 335 &&
                        run.pixel(px, py) == kHorizonColour;
            }
        drawn += found;
    }
    EXPECT_GT(onChart, 20) << "the horizon should cross this chart";
    EXPECT_GE(drawn, onChart * 9 / 10) << drawn << " of " << onChart;
}

// The letter's glyph in its cell: most of its strokes in the compass colour
// (a star may hold a few of them).
void expectLetterAt(const HeadlessRun& run, const CompassMark& mark) {
    const Glyph& glyph = kCp437Font[static_cast<unsigned char>(mark.letter)];
    int strokes = 0;
    int lit = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            if ((glyph[row] & (0x80 >> column)) == 0) continue;
            ++strokes;
            lit += run.pixel((mark.column - 1) * 8 + column, (mark.row - 1) * 8 + row) ==
                   kCompassColour;
        }
    EXPECT_GE(lit, strokes * 2 / 3) << mark.letter << " at row " << mark.row;
}

const CompassMark* findMark(const std::vector<CompassMark>& marks, char letter) {
    for (const CompassMark& mark : marks)
        if (mark.letter == letter) return &mark;
    return nullptr;
}

bool labelled(const HeadlessRun& run, const std::string& text) {
    return std::any_of(run.labels.begin(), run.labels.end(),
                       [&](const PlacedLabel& label) { return label.text == text; });
}

int attributeCount(const HeadlessRun& run, int attribute) {
    int count = 0;
    for (int y = 0; y < 335; ++y)
        for (int x = 0; x < 640; ++x) count += run.pixel(x, y) == attribute;
    return count;
}

// --- The whole sky -------------------------------------------------------------

TEST(OverheadSky, EveryStarAboveSydneysHorizonIsOnScreenInsideIt) {
    const HeadlessRun run = runAt("idle 35 Enter", kSydney, kSydneyNight, "Australia/Sydney");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.state.fieldWidthDeg, 260.0f);
    bool acrux = false;
    for (const auto& star : overhead_reference::kSydneyAbove) {
        const int i = testing::starIndex(run, star.id);
        ASSERT_NE(i, kNoStar) << star.id;
        acrux = acrux || std::string(star.id) == "ALPCRU";
        ASSERT_GE(run.stars.starScreenX[i], 0) << star.id << " at " << star.altitudeDeg;
        EXPECT_LT(ellipseRadius(run, i), 1.0) << star.id << " at " << star.altitudeDeg;
        if (run.stars.starMagCode[i] <= run.state.magLimitCode) {
            EXPECT_NE(run.pixel(run.stars.starScreenX[i], run.stars.starScreenY[i]), 0)
                << star.id << " is masked at " << star.altitudeDeg;
        }
    }
    EXPECT_TRUE(acrux) << "the Southern Cross stands above Sydney";
    // And what is below the horizon is outside the circle, if on the chart.
    for (const auto& star : overhead_reference::kSydneyBelow) {
        const int i = testing::starIndex(run, star.id);
        if (run.stars.starScreenX[i] < 0) continue;
        EXPECT_GT(ellipseRadius(run, i), 1.0) << star.id << " at " << star.altitudeDeg;
    }
    expectHorizonMask(run);
}

TEST(OverheadSky, TheOverheadWidthIsTheNarrowestThatHoldsTheHorizon) {
    const HeadlessRun run = berlin("");
    EXPECT_EQ(overheadWidthDeg(run.state), 260.0f);
    // The circle's vertical radius around row 168, with the chart's last row
    // 334: at 260 degrees it keeps four rows free below, at 259 it would not.
    const auto verticalRadius = [](double widthDeg) {
        return 2.0 * 45 * 640 / widthDeg * kCircleAspect;
    };
    EXPECT_LE(verticalRadius(260), 334 - 168 - 4);
    EXPECT_GT(verticalRadius(259), 334 - 168 - 4);
    // From about 253 degrees it fits at all.
    EXPECT_LE(verticalRadius(253.1), 334 - 168);
}

// --- The standing horizon --------------------------------------------------------

TEST(StandingHorizon, StaysThroughEveryReplotAndRepaint) {
    const UtcMoment moment = at(kBerlinNight);
    struct Case {
        const char* keys;
        bool zenithField;
    };
    // clang-format off
    const Case cases[] = {
        {"idle 35 Enter",                      true},
        {"idle 35 R idle 35",                  true},
        {"idle 35 F4",                         true},
        {"idle 35 F4 F4 idle 35",              true},
        {"idle 35 Left idle 35 Home idle 35",  true},
        {"idle 35 F9 ORI idle 35",             false},
        {"idle 35 / Betelgeuse Enter idle 35", false},
        {"idle 35 F9 ORI idle 35 F7 CMA idle 35 F10 TAU idle 35", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const HeadlessRun run = berlin(c.keys);
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        if (c.zenithField) {
            expectHorizonMask(run);
        } else {
            expectHorizonLine(run, kBerlin, moment);
        }
    }
    // Automatic motion turns the field away from the zenith; each step and
    // the chart Space leaves have the horizon.
    const HeadlessRun motion = berlin("idle 35 M idle 3 Space");
    EXPECT_GT(attributeCount(motion, kHorizonColour), 400);
}

TEST(StandingHorizon, HTurnsItOffAndOnWithAnObserver) {
    const HeadlessRun off = berlin("idle 35 H idle 35");
    ASSERT_EQ(off.exitStatus, 0) << off.errors;
    EXPECT_NE(off.pixel(98, 168), kHorizonColour);
    EXPECT_LT(attributeCount(off, kHorizonColour), 100) << "no circle";
    int corners = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) corners += off.pixel(x + 1, y + 1) != 0;
    EXPECT_GT(corners, 0) << "the stars below the horizon are back";
    const HeadlessRun on = berlin("idle 35 H idle 35 H idle 35");
    expectHorizonMask(on);
}

// --- Compass points -------------------------------------------------------------

TEST(Compass, TheFourPointsOnTheirSidesOfTheHorizon) {
    struct Case {
        const char* what;
        GeoPlace place;
        const char* iso;
        const char* zone;
    };
    const Case cases[] = {{"Berlin", kBerlin, kBerlinNight, "Europe/Berlin"},
                          {"Sydney", kSydney, kSydneyNight, "Australia/Sydney"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HeadlessRun run = runAt("idle 35 Enter", c.place, c.iso, c.zone);
        const std::vector<CompassMark> marks = compassMarks(run.state, c.place, at(c.iso));
        ASSERT_EQ(marks.size(), 4u);
        const CompassMark* n = findMark(marks, 'N');
        const CompassMark* e = findMark(marks, 'E');
        const CompassMark* s = findMark(marks, 'S');
        const CompassMark* w = findMark(marks, 'W');
        ASSERT_TRUE(n && e && s && w);
        // North is up and east to the left; the zenith is the chart's centre,
        // cell (22, 41), and each letter stands just inside the circle.
        EXPECT_LE(n->row, 3);
        EXPECT_GE(s->row, 40);
        EXPECT_LE(e->column, 16);
        EXPECT_GE(w->column, 65);
        EXPECT_NEAR(n->column, 41, 1);
        EXPECT_NEAR(s->column, 41, 1);
        EXPECT_NEAR(e->row, 22, 1);
        EXPECT_NEAR(w->row, 22, 1);
        for (const CompassMark& mark : marks) expectLetterAt(run, mark);
    }
}

TEST(Compass, ThePointsMoveWithTheMoment) {
    // A chart that stays put (Orion) while the sky turns under it.
    const HeadlessRun run = berlin("idle 35 F9 ORI idle 35");
    const auto early = compassMarks(run.state, kBerlin, at("2027-01-02T19:00+01:00"));
    const auto late = compassMarks(run.state, kBerlin, at("2027-01-03T01:00+01:00"));
    ASSERT_FALSE(early.empty());
    ASSERT_FALSE(late.empty());
    bool moved = early.size() != late.size();
    for (std::size_t i = 0; !moved && i < early.size(); ++i)
        moved = early[i].letter != late[i].letter || early[i].row != late[i].row ||
                early[i].column != late[i].column;
    EXPECT_TRUE(moved);
}

// --- Figures (F) ------------------------------------------------------------------

TEST(FigureLayer, EveryFigureAboveTheHorizonIsDrawnAndFGoesOff) {
    const HeadlessRun run = berlin("idle 35 Enter");
    const UtcMoment moment = at(kBerlinNight);
    int segments = 0;
    int drawn = 0;
    for (const std::string& key : figureKeys(run.stars)) {
        for (const FigureSegment& segment : figureSegments(run.stars, key)) {
            const int a = segment.from;
            const int b = segment.to;
            if (run.stars.starScreenX[a] < 0 || run.stars.starScreenX[b] < 0) continue;
            auto up = [&](int star) {
                return altitudeOf(kBerlin, moment,
                                  {run.stars.starRa[star] / kRadiansPerHourDouble,
                                   run.stars.starDec[star] / kRadiansPerDegree}) > 1;
            };
            if (!up(a) || !up(b)) continue;
            const int dx = run.stars.starScreenX[b] - run.stars.starScreenX[a];
            const int dy = run.stars.starScreenY[b] - run.stars.starScreenY[a];
            if (dx * dx + dy * dy < 100) continue;  // too short to tell from the glyphs
            ++segments;
            const int mx = run.stars.starScreenX[a] + dx / 2;
            const int my = run.stars.starScreenY[a] + dy / 2;
            bool lit = false;
            for (int ddy = -1; ddy <= 1; ++ddy)
                for (int ddx = -1; ddx <= 1; ++ddx) lit = lit || run.pixel(mx + ddx, my + ddy) != 0;
            drawn += lit;
        }
    }
    EXPECT_GT(segments, 150) << "most of the winter sky's figures";
    EXPECT_GE(drawn, segments * 95 / 100) << drawn << " of " << segments;
    EXPECT_GT(attributeCount(run, kFigureAttribute), 2000);

    // Each repaint draws the grid, whose polls would take a key at once.
    const HeadlessRun off = berlin("idle 35 F idle 35");
    EXPECT_EQ(attributeCount(off, kFigureAttribute), 0);
    const HeadlessRun again = berlin("idle 35 F idle 35 F idle 35");
    EXPECT_EQ(attributeCount(again, kFigureAttribute), attributeCount(run, kFigureAttribute));
}

// --- Names (L) ---------------------------------------------------------------------

TEST(LabelLayer, TheBerlinSkyIsNamedWithoutOverlaps) {
    const HeadlessRun run = berlin("idle 35 Enter");
    for (const char* name : {"Betelgeuse", "Rigel", "ORI", "Sirius", "Capella", "UMA"})
        EXPECT_TRUE(labelled(run, name)) << name;
    EXPECT_FALSE(labelled(run, "Canopus")) << "below Berlin's horizon";
    EXPECT_FALSE(labelled(run, "Acrux"));
    EXPECT_FALSE(labelled(run, "Alcor")) << "fainter than the whole sky's limit";
    for (std::size_t i = 0; i < run.labels.size(); ++i) {
        const PlacedLabel& a = run.labels[i];
        EXPECT_GE(a.row, 1);
        EXPECT_LE(a.row, 41);
        for (std::size_t j = i + 1; j < run.labels.size(); ++j) {
            const PlacedLabel& b = run.labels[j];
            const bool apart = a.row != b.row ||
                               a.column + static_cast<int>(a.text.size()) <= b.column ||
                               b.column + static_cast<int>(b.text.size()) <= a.column;
            EXPECT_TRUE(apart) << a.text << " and " << b.text;
        }
        // The first letter's strokes are on the page where nothing else was.
        int inked = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                inked += run.pixel((a.column - 1) * 8 + x, (a.row - 1) * 8 + y) == a.colour;
        EXPECT_GT(inked, 0) << a.text;
    }
    const HeadlessRun off = berlin("idle 35 L idle 35");
    EXPECT_TRUE(off.labels.empty());
}

// Without an observer both layers start off, and their keys turn them on.
TEST(FigureAndLabelLayers, StartOffWithoutAnObserverAndTheKeysTurnThemOn) {
    const HeadlessRun none =
        testing::runHeadless("idle 35 Enter idle 35", testing::bundledCatalogue());
    EXPECT_TRUE(none.labels.empty());
    EXPECT_EQ(attributeCount(none, kFigureAttribute), 0);
    const HeadlessRun on =
        testing::runHeadless("idle 35 F idle 35 L idle 35", testing::bundledCatalogue());
    EXPECT_TRUE(labelled(on, "UMA")) << "the first chart's constellation";
    EXPECT_TRUE(labelled(on, "Dubhe"));
    EXPECT_GT(attributeCount(on, kFigureAttribute), 500);
}

// A name beside a compass point goes where it leaves the letter free (at
// this moment Regulus stands right over E).
TEST(LabelLayer, NoNameCoversACompassLetter) {
    const char* moment = "2027-01-01T22:00+01:00";
    const HeadlessRun run = runAt("idle 35 Enter", kBerlin, moment, "Europe/Berlin");
    const std::vector<CompassMark> compass = compassMarks(run.state, kBerlin, at(moment));
    EXPECT_EQ(compass.size(), 4u);
    EXPECT_TRUE(labelled(run, "Regulus"));
    for (const PlacedLabel& label : run.labels) {
        for (const CompassMark& mark : compass) {
            const bool clear = label.row != mark.row || mark.column < label.column ||
                               mark.column >= label.column + static_cast<int>(label.text.size());
            EXPECT_TRUE(clear) << label.text << " covers " << mark.letter;
        }
    }
}

TEST(LabelLayer, NarrowerFieldsNameFainterStars) {
    EXPECT_FLOAT_EQ(labelMagnitudeLimit(360), 2.0f);
    EXPECT_FLOAT_EQ(labelMagnitudeLimit(180), 2.0f);
    EXPECT_FLOAT_EQ(labelMagnitudeLimit(90), 4.0f);
    EXPECT_FLOAT_EQ(labelMagnitudeLimit(45), 6.0f);
    EXPECT_FLOAT_EQ(labelMagnitudeLimit(1), 6.0f);
}

TEST(LabelLayer, TheGreedyPlacementTakesTheBrightestFirstAndTheEmptiestPlace) {
    const CellInk blank = [](int, int) { return 0; };
    // Two stars side by side: the brighter one, listed second, takes the
    // place to its right; the fainter one has to go to the left.
    std::vector<LabelCandidate> pair = {{"Faint", 100, 100, 3.0f, false, 7, {}},
                                        {"Bright", 92, 100, 1.0f, false, 7, {}}};
    const auto placed = placeLabels(pair, blank);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].text, "Bright");
    EXPECT_EQ(placed[0].row, 13);
    EXPECT_EQ(placed[0].column, 13);  // right of the star's cell, column 12
    // Faint's right is Bright's, its left would touch Bright: above it.
    EXPECT_EQ(placed[1].text, "Faint");
    EXPECT_EQ(placed[1].row, 12);
    EXPECT_EQ(placed[1].column, 11);
    // Ink moves a label: with the right side lit it goes to the left.
    const CellInk rightLit = [](int, int column) { return column >= 13 ? 5 : 0; };
    const auto left = placeLabels({{"Vega", 96, 100, 0.0f, false, 7, {}}}, rightLit);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].row, 13);
    EXPECT_EQ(left[0].column, 9);
    // A constellation goes over its centre; one that finds no room is left out.
    const auto centred = placeLabels({{"ORI", 160, 160, 1.0f, true, 6, {}}}, blank);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred[0].row, 21);
    EXPECT_EQ(centred[0].column, 20);
    EXPECT_TRUE(placeLabels({{std::string(81, 'X'), 0, 0, 1.0f, false, 7, {}}}, blank).empty());
    // A compass letter's cell is kept free: the label goes to the other side.
    const auto besideCompass =
        placeLabels({{"Vega", 96, 100, 0.0f, false, 7, {}}}, blank, {{13, 15}});
    ASSERT_EQ(besideCompass.size(), 1u);
    EXPECT_EQ(besideCompass[0].column, 9);
}

}  // namespace
}  // namespace caelomap
