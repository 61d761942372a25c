// The chart page as a description: the stars where the screen has them, the
// labels clear of each other and of the stars, the legends, the title, the
// paper laid landscape, the grid labelled along the frame, the night inks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "chart_page/chart_page.h"
#include "chart_page/chart_page_parts.h"
#include "chart_page/label_placement.h"
#include "chart_page/page_text.h"
#include "core/sky_units.h"
#include "core/version.h"
#include "headless_harness.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/key_script.h"
#include "print/paper_layout.h"
#include "program_rig.h"
#include "sky/place_and_time.h"
#include "stand_in_lp.h"

namespace caelomap {
namespace {

using testing::ProgramRig;
using testing::TempFolder;

// The first chart once its title and grid are done with.
constexpr const char* kFirstChart = "idle 40";
// Orion coloured and centred (F9 ORI), 60 degrees wide.
constexpr const char* kOrionChart = "idle 40 F9 \"ORI\" Enter (grid) W \"60\" Enter (grid)";

// A run of the program on the bundled catalogue, kept for its Program.
struct ChartRun {
    explicit ChartRun(const std::string& keys, std::optional<Observer> observer = std::nullopt)
        : rig(testing::bundledCatalogue(), printFolder.path() / "printer.out",
              parseKeyScript(testing::withGridPolls(keys)).value(), false) {
        rig.p.observer = std::move(observer);
        std::ostringstream errors;
        status = runProgram(rig.p, errors);
    }
    VectorPage page(PaperSize paper = kA4Paper, ChartPageStyle style = ChartPageStyle::Paper,
                    std::optional<UtcMoment> moment = std::nullopt) const {
        ChartPageRequest request;
        request.paper = paper;
        request.style = style;
        request.moment = moment;
        return makeChartPage(rig.p, request);
    }

    TempFolder printFolder;
    ProgramRig<HeadlessBackend> rig;
    int status = 0;
};

std::vector<const PageShape*> shapesOf(const VectorPage& page, ShapeRole role) {
    std::vector<const PageShape*> found;
    for (const PageShape& shape : page.shapes)
        if (shape.role == role) found.push_back(&shape);
    return found;
}

std::vector<std::string> textsOf(const VectorPage& page, ShapeRole role) {
    std::vector<std::string> texts;
    for (const PageShape* shape : shapesOf(page, role)) texts.push_back(shape->text);
    return texts;
}

bool hasText(const VectorPage& page, ShapeRole role, const std::string& text) {
    const auto texts = textsOf(page, role);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

PageBox boxOf(const PageShape& text) {
    return textBox(text.points[0], text.textWidth, text.fontSize);
}

PageBox boxOfDisc(const PageShape& disc) {
    const PagePoint c = disc.points[0];
    return {c.x - disc.radius, c.y - disc.radius, c.x + disc.radius, c.y + disc.radius};
}

const ChartRun& firstChart() {
    static const ChartRun run(kFirstChart);
    return run;
}

const ChartRun& orionChart() {
    static const ChartRun run(kOrionChart);
    return run;
}

// One disc per star the screen shows, at the screen's position scaled into
// the frame: the stored pixel is the unrounded position rounded, so the two
// differ by at most half a pixel each way.
TEST(ChartPage, StarsLieWhereTheScreenHasThem) {
    for (const ChartRun* run : {&firstChart(), &orionChart()}) {
        const Program& p = run->rig.p;
        const VectorPage page = run->page();
        const ChartFrame frame = chartFrameOf(p.state, kA4Paper);
        const auto discs = shapesOf(page, ShapeRole::Star);
        std::vector<PagePoint> expected;
        for (int i = 1; i <= p.stars.starCount; ++i) {
            if (p.stars.starScreenX[i] < 0 || p.stars.starMagCode[i] > p.state.magLimitCode)
                continue;
            expected.push_back(pageOfScreen(frame, p.stars.starScreenX[i], p.stars.starScreenY[i]));
        }
        ASSERT_EQ(discs.size(), expected.size());
        ASSERT_GT(discs.size(), 100u);
        const double halfX = 0.5 * frame.pointsPerPixel + 1e-6;
        const double halfY = 0.5 * frame.pointsPerPixel / frame.aspectRatio + 1e-6;
        for (const PagePoint& want : expected) {
            const bool found = std::any_of(discs.begin(), discs.end(), [&](const PageShape* d) {
                return std::fabs(d->points[0].x - want.x) <= halfX &&
                       std::fabs(d->points[0].y - want.y) <= halfY;
            });
            EXPECT_TRUE(found) << "no disc near " << want.x << ", " << want.y;
        }
        for (const PageShape* disc : discs) {
            EXPECT_GE(disc->points[0].x, frame.left);
            EXPECT_LE(disc->points[0].x, frame.right);
            EXPECT_GE(disc->points[0].y, frame.top);
            EXPECT_LE(disc->points[0].y, frame.bottom);
        }
    }
}

TEST(ChartPage, BrighterStarsHaveLargerDiscs) {
    const VectorPage page = orionChart().page();
    const auto discs = shapesOf(page, ShapeRole::Star);
    const auto largest = std::max_element(discs.begin(), discs.end(),
                                          [](auto a, auto z) { return a->radius < z->radius; });
    const auto smallest = std::min_element(discs.begin(), discs.end(),
                                           [](auto a, auto z) { return a->radius < z->radius; });
    EXPECT_GT((*largest)->radius, 2 * (*smallest)->radius);
    // Every disc has its thin rim in the paper's colour.
    for (const PageShape* disc : discs) {
        EXPECT_EQ(disc->stroke, 0xFFFFFFu);
        EXPECT_GT(disc->lineWidth, 0);
        EXPECT_LT(disc->lineWidth, 1);
    }
}

TEST(ChartPage, OrionIsNamedWithItsBrightStars) {
    const VectorPage page = orionChart().page();
    EXPECT_TRUE(hasText(page, ShapeRole::ConstellationName, "Orion"));
    EXPECT_TRUE(hasText(page, ShapeRole::StarName, "Betelgeuse"));
    EXPECT_TRUE(hasText(page, ShapeRole::StarName, "Rigel"));
    EXPECT_FALSE(shapesOf(page, ShapeRole::BayerLetter).empty());
    EXPECT_FALSE(shapesOf(page, ShapeRole::Figure).empty()) << "ORI is in a colour slot";
}

// No label covers another, nor a star's disc, and every label stays inside
// the frame; the grid's labels stand outside it, clear of each other.
TEST(ChartPage, LabelsOverlapNothing) {
    for (const ChartRun* run : {&firstChart(), &orionChart()}) {
        const VectorPage page = run->page();
        const ChartFrame frame = chartFrameOf(run->rig.p.state, kA4Paper);
        std::vector<PageBox> labels;
        for (const ShapeRole role : {ShapeRole::StarName, ShapeRole::BayerLetter,
                                     ShapeRole::ConstellationName, ShapeRole::Compass}) {
            for (const PageShape* text : shapesOf(page, role)) labels.push_back(boxOf(*text));
        }
        ASSERT_GT(labels.size(), 50u);
        for (const PageBox& box : labels) {
            EXPECT_GE(box.left, frame.left);
            EXPECT_LE(box.right, frame.right);
            EXPECT_GE(box.top, frame.top);
            EXPECT_LE(box.bottom, frame.bottom);
        }
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(boxesOverlap(labels[i], labels[j])) << i << " and " << j;
        for (const PageShape* disc : shapesOf(page, ShapeRole::Star))
            for (const PageBox& box : labels) EXPECT_FALSE(boxesOverlap(boxOfDisc(*disc), box));

        const auto gridLabels = shapesOf(page, ShapeRole::GridLabel);
        ASSERT_GT(gridLabels.size(), 6u);
        for (std::size_t i = 0; i < gridLabels.size(); ++i) {
            const PageBox box = boxOf(*gridLabels[i]);
            EXPECT_FALSE(boxesOverlap(box, {frame.left, frame.top, frame.right, frame.bottom}))
                << gridLabels[i]->text;
            for (std::size_t j = i + 1; j < gridLabels.size(); ++j)
                EXPECT_FALSE(boxesOverlap(box, boxOf(*gridLabels[j])));
        }
    }
}

bool finite(const PagePoint& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

// Fields at the edges of what the screen shows: 1 and 360 degrees wide, the
// poles, the centre at 0 h, an observer's whole sky. Every point is a
// number, the sky's labels stay in the frame and clear of each other, and
// every star the screen shows has its disc.
TEST(ChartPage, EdgeFieldsGiveWholePages) {
    struct Case {
        const char* keys;
        bool observer;
    };
    const Case cases[] = {
        {"(grid) W 1 Enter (grid)", false},
        {"(grid) W 360 Enter (grid) H", false},
        {"(grid) F5 0 Enter 90 Enter 100 Enter (grid)", false},
        {"(grid) F5 12 Enter -90 Enter 100 Enter (grid)", false},
        {"(grid) F5 0 Enter 10 Enter 90 Enter (grid)", false},
        {"(grid)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const UtcMoment moment = readMoment("2026-12-24T22:00Z").value();
        const ChartRun run(c.keys, c.observer ? std::optional(Observer{
                                                    {-33.87, 151.21}, moment, true, {}, "UTC", {}})
                                              : std::nullopt);
        const Program& p = run.rig.p;
        const VectorPage page = run.page(kLetterPaper, ChartPageStyle::Paper,
                                         c.observer ? std::optional(moment) : std::nullopt);
        for (const PageShape& shape : page.shapes)
            for (const PagePoint& point : shape.points) ASSERT_TRUE(finite(point));
        const ChartFrame frame = chartFrameOf(p.state, kLetterPaper);
        std::vector<PageBox> labels;
        for (const ShapeRole role :
             {ShapeRole::StarName, ShapeRole::BayerLetter, ShapeRole::ConstellationName,
              ShapeRole::Compass, ShapeRole::BodyName, ShapeRole::DeepSkyName})
            for (const PageShape* text : shapesOf(page, role)) labels.push_back(boxOf(*text));
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(labels[i].left >= frame.left && labels[i].right <= frame.right &&
                        labels[i].top >= frame.top && labels[i].bottom <= frame.bottom);
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(boxesOverlap(labels[i], labels[j]));
        }
        int shown = 0;
        for (int i = 1; i <= p.stars.starCount; ++i)
            shown += p.stars.starScreenX[i] >= 0 && p.stars.starMagCode[i] <= p.state.magLimitCode;
        EXPECT_EQ(static_cast<int>(shapesOf(page, ShapeRole::Star).size()), shown);
    }
}

TEST(ChartPage, GridIsLabelledInHoursAndDegrees) {
    const VectorPage page = firstChart().page();
    const auto labels = textsOf(page, ShapeRole::GridLabel);
    const auto hours = std::count_if(labels.begin(), labels.end(),
                                     [](const std::string& t) { return t.ends_with("h"); });
    const auto degrees = std::count_if(labels.begin(), labels.end(),
                                       [](const std::string& t) { return t.ends_with("\u00B0"); });
    EXPECT_GT(hours, 3);
    EXPECT_GT(degrees, 2);
    EXPECT_TRUE(hasText(page, ShapeRole::GridLabel, "+45\u00B0") ||
                hasText(page, ShapeRole::GridLabel, "+60\u00B0"));
}

// Whole magnitudes from -1 to the limit, with the limit itself when it is
// not whole, each disc drawn as the chart's stars of that magnitude.
TEST(ChartPage, MagnitudeLegendRunsToTheLimit) {
    struct Case {
        const char* keys;
        std::vector<std::string> magnitudes;
    };
    const Case cases[] = {
        {kFirstChart, {"-1", "0", "1", "2", "3", "4", "5", "6"}},
        {"idle 40 Del (grid) Del (grid)", {"-1", "0", "1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        const ChartRun run(c.keys);
        const VectorPage page = run.page();
        std::vector<std::string> legend;
        for (const std::string& text : textsOf(page, ShapeRole::Legend))
            if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text.back()))))
                legend.push_back(text);
        EXPECT_EQ(legend, c.magnitudes) << c.keys;
        EXPECT_TRUE(hasText(page, ShapeRole::Legend, "Magnitudes"));
    }
}

TEST(ChartPage, LegendListsTheSymbolsOnThePage) {
    const VectorPage page = orionChart().page();
    EXPECT_TRUE(hasText(page, ShapeRole::Legend, "constellation figure"));
    EXPECT_TRUE(hasText(page, ShapeRole::Legend, "RA and Dec grid"));
    EXPECT_FALSE(hasText(page, ShapeRole::Legend, "horizon")) << "no observer";
    EXPECT_FALSE(shapesOf(page, ShapeRole::ScaleBar).empty());
    EXPECT_TRUE(hasText(page, ShapeRole::Arrow, "N"));
    EXPECT_TRUE(hasText(page, ShapeRole::Arrow, "E"));
    const auto smallPrint = textsOf(page, ShapeRole::SmallPrint);
    ASSERT_EQ(smallPrint.size(), 1u);
    EXPECT_TRUE(smallPrint[0].starts_with("CAELOMAP " + std::string(kVersion))) << smallPrint[0];
}

TEST(ChartPage, TitleNamesTheField) {
    const auto titles = textsOf(firstChart().page(), ShapeRole::Title);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "Field centre RA 11h 8.9m, Dec +50\u00B041\u2032, 120\u00B0 wide");
    EXPECT_EQ(titles[1], "stars to magnitude 6.0 \u00B7 stereographic projection, J2000 positions");
}

// With an observer: the place and the moment on the local clock, the
// horizon and its compass points.
TEST(ChartPage, ObserverTitleHorizonAndCompass) {
    const UtcMoment moment = readMoment("2026-12-24T22:00Z").value();
    const ChartRun run(kFirstChart,
                       Observer{{52.52, 13.41}, moment, true, {}, "Europe/Berlin", {}});
    const VectorPage page = run.page(kA4Paper, ChartPageStyle::Paper, moment);
    const auto titles = textsOf(page, ShapeRole::Title);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(
        titles[0],
        "The sky over 52\u00B031\u2032N 13\u00B025\u2032E, 2026-12-24 23:00 local time (CET)");
    EXPECT_FALSE(shapesOf(page, ShapeRole::Horizon).empty());
    // The zenith field is wide enough for the whole horizon: all four points.
    EXPECT_EQ(textsOf(page, ShapeRole::Compass), (std::vector<std::string>{"N", "E", "S", "W"}));
    EXPECT_TRUE(hasText(page, ShapeRole::Legend, "horizon"));

    // A place named by its city keeps its coordinates beside the name.
    const ChartRun berlin(kFirstChart,
                          Observer{{52.52, 13.41}, moment, true, {}, "Europe/Berlin", "Berlin"});
    EXPECT_EQ(textsOf(berlin.page(kA4Paper, ChartPageStyle::Paper, moment), ShapeRole::Title)[0],
              "The sky over Berlin (52\u00B031\u2032N 13\u00B025\u2032E), 2026-12-24 23:00 local "
              "time (CET)");
}

// A layer of other objects, shown, with what it was given.
class ObjectsLayer final : public ChartLayer {
public:
    ObjectsLayer(LayerId id, std::vector<ChartObject> objects)
        : id_(id), objects_(std::move(objects)) {}
    LayerId id() const override { return id_; }
    bool shown(const Program&) const override { return true; }
    void plot(Program&) override {}
    std::vector<ChartObject> objects(const Program&) const override { return objects_; }

private:
    LayerId id_;
    std::vector<ChartObject> objects_;
};

ChartObject objectAt(ObjectKind kind, const char* name, double raHours, double decDeg,
                     float majorArcmin = 0) {
    ChartObject object;
    object.kind = kind;
    object.name = name;
    object.raRad = raHours * kRadiansPerHourDouble;  // as the catalogue's stars
    object.decRad = decDeg * std::numbers::pi / 180;
    object.majorArcmin = majorArcmin;
    return object;
}

// The deep-sky and bodies layers' objects on the frame get their symbols and
// names where they lie on the sky; the legend lists the kinds used and no
// others.
TEST(ChartPage, OtherLayersObjectsWithTheirSymbolsAndNames) {
    ChartRun run(kOrionChart);
    Program& p = run.rig.p;
    p.layers.install(std::make_unique<ObjectsLayer>(
        LayerId::DeepSky,
        std::vector<ChartObject>{objectAt(ObjectKind::BrightNebula, "M42", 5.588, -5.39, 85),
                                 objectAt(ObjectKind::OpenCluster, "M45", 3.79, 24.1, 110),
                                 objectAt(ObjectKind::Galaxy, "M31", 0.712, 41.27, 190)}));
    p.layers.install(std::make_unique<ObjectsLayer>(
        LayerId::Bodies,
        std::vector<ChartObject>{objectAt(ObjectKind::Planet, "Jupiter", 6.5, 23)}));
    const VectorPage page = run.page();
    EXPECT_TRUE(hasText(page, ShapeRole::DeepSkyName, "M42"));
    EXPECT_TRUE(hasText(page, ShapeRole::DeepSkyName, "M45"));
    EXPECT_FALSE(hasText(page, ShapeRole::DeepSkyName, "M31")) << "off the frame";
    EXPECT_TRUE(hasText(page, ShapeRole::BodyName, "Jupiter"));
    for (const char* used : {"bright nebula", "open cluster", "planet"})
        EXPECT_TRUE(hasText(page, ShapeRole::Legend, used)) << used;
    for (const char* unused : {"galaxy", "globular cluster", "Sun", "Moon"})
        EXPECT_FALSE(hasText(page, ShapeRole::Legend, unused)) << unused;

    // M42 sits among Orion's sword stars: its label beside the screen's place.
    const ChartFrame frame = chartFrameOf(p.state, kA4Paper);
    const int iota = testing::starIndex(p.stars, "IOTORI");
    ASSERT_GT(iota, 0);
    const PagePoint iotaAt =
        pageOfScreen(frame, p.stars.starScreenX[iota], p.stars.starScreenY[iota]);
    for (const PageShape* name : shapesOf(page, ShapeRole::DeepSkyName)) {
        if (name->text != "M42") continue;
        EXPECT_LT(std::hypot(name->points[0].x - iotaAt.x, name->points[0].y - iotaAt.y), 40);
    }
}

double areaOf(const std::vector<PagePoint>& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const PagePoint a = polygon[i];
        const PagePoint z = polygon[(i + 1) % polygon.size()];
        twice += a.x * z.y - z.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// The Moon's lit part covers its lit fraction of the disc, on the side of
// its bright limb: east (left on the page) at 90 degrees, north (up) at 0.
TEST(ChartPage, MoonPhaseCoversTheLitFraction) {
    for (const double lit : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        const auto part = litPart({100, 100}, 10, lit, 90);
        EXPECT_NEAR(areaOf(part), lit * std::numbers::pi * 100, 3.0) << lit;
    }
    const auto east = litPart({100, 100}, 10, 0.3, 90);
    const auto north = litPart({100, 100}, 10, 0.3, 0);
    const auto meanOf = [](const std::vector<PagePoint>& points, double PagePoint::*axis) {
        double sum = 0;
        for (const PagePoint& point : points) sum += point.*axis;
        return sum / static_cast<double>(points.size());
    };
    EXPECT_LT(meanOf(east, &PagePoint::x), 100);
    EXPECT_LT(meanOf(north, &PagePoint::y), 100);
}

// A galaxy's ellipse has its axes' ratio, the major axis at its position
// angle from north (up) through east (left).
TEST(ChartPage, GalaxyEllipseFollowsItsAxes) {
    ChartRun run(kOrionChart);
    ChartObject galaxy = objectAt(ObjectKind::Galaxy, "G", 5.5, 5, 60);
    galaxy.minorArcmin = 15;
    galaxy.positionAngleDeg = 90;  // east-west: across the page
    run.rig.p.layers.install(
        std::make_unique<ObjectsLayer>(LayerId::DeepSky, std::vector<ChartObject>{galaxy}));
    const VectorPage page = run.page();
    const auto symbols = shapesOf(page, ShapeRole::DeepSky);
    ASSERT_EQ(symbols.size(), 1u);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const PagePoint& point : symbols[0]->points) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    EXPECT_NEAR((bottom - top) / (right - left), 0.25, 0.01);
}

// The page is landscape on either paper, and everything on it keeps half an
// inch from the edges.
TEST(ChartPage, LandscapeWithinTheMargins) {
    for (const PaperSize paper : {kA4Paper, kLetterPaper}) {
        const VectorPage page = orionChart().page(paper);
        EXPECT_DOUBLE_EQ(page.widthPt, paper.heightPt);
        EXPECT_DOUBLE_EQ(page.heightPt, paper.widthPt);
        const double margin = 36;
        for (const PageShape& shape : page.shapes) {
            if (shape.kind != ShapeKind::Text) continue;
            const PageBox box = boxOf(shape);
            EXPECT_GE(box.left, margin - 1e-9) << shape.text;
            EXPECT_LE(box.right, page.widthPt - margin) << shape.text;
            EXPECT_GE(box.top, margin - 1e-9) << shape.text;
            EXPECT_LE(box.bottom, page.heightPt - margin + kTextDescent * shape.fontSize)
                << shape.text;
        }
        const ChartFrame frame = chartFrameOf(orionChart().rig.p.state, paper);
        EXPECT_NEAR((frame.right - frame.left) / (frame.bottom - frame.top), 639.0 / (334.0 / 0.73),
                    1e-3);
    }
}

TEST(ChartPage, NightStyleIsDarkRedOnBlack) {
    const VectorPage page = orionChart().page(kA4Paper, ChartPageStyle::Night);
    const auto paper = shapesOf(page, ShapeRole::Paper);
    ASSERT_EQ(paper.size(), 1u);
    EXPECT_EQ(paper[0]->fill, 0x000000u);
    for (const PageShape& shape : page.shapes) {
        for (const PageColour colour : {shape.fill, shape.stroke}) {
            if (colour == kNoColour || colour == 0) continue;
            EXPECT_EQ(colour & 0x00FFFFu, 0u) << "only red in " << std::hex << colour;
        }
    }
}

TEST(ChartPage, FileFormatsByExtension) {
    EXPECT_EQ(pageFileFormatFor("orion.pdf"), PageFileFormat::Pdf);
    EXPECT_EQ(pageFileFormatFor("dir.x/ORION.SVG"), PageFileFormat::Svg);
    EXPECT_EQ(pageFileFormatFor("a.Png"), PageFileFormat::Png);
    EXPECT_EQ(pageFileFormatFor("orion.txt"), std::nullopt);
    EXPECT_EQ(pageFileFormatFor("orion"), std::nullopt);
    EXPECT_EQ(parseChartPageStyle("night"), ChartPageStyle::Night);
    EXPECT_EQ(parseChartPageStyle("Night"), std::nullopt);
}

// The board refuses a box that touches an occupied one or leaves the area;
// a label goes right of its object, else left, else round it, else nowhere.
TEST(LabelPlacement, GreedyTriesBesideTheObject) {
    PlacementBoard board({0, 0, 100, 100}, 10);
    board.occupy({40, 40, 60, 60});
    EXPECT_FALSE(board.isFree({55, 55, 70, 70}));
    EXPECT_TRUE(board.isFree({60, 60, 70, 70}));
    EXPECT_FALSE(board.isFree({95, 10, 101, 20}));
    const PagePoint star{50, 50};
    const auto right = placeBeside(board, star, 10, 12, 6);
    ASSERT_TRUE(right);
    EXPECT_GT(right->x, 60);
    const auto left = placeBeside(board, star, 10, 12, 6);
    ASSERT_TRUE(left);
    EXPECT_LT(left->x + 12, 40);
    std::vector<PageBox> placed = {textBox(*right, 12, 6), textBox(*left, 12, 6)};
    while (const auto at = placeBeside(board, star, 10, 12, 6))
        placed.push_back(textBox(*at, 12, 6));
    EXPECT_GE(placed.size(), 4u);
    EXPECT_LE(placed.size(), 16u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_FALSE(boxesOverlap(placed[i], {40, 40, 60, 60}));
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(boxesOverlap(placed[i], placed[j]));
    }
}

TEST(PageText, WidthsFollowTheFace) {
    EXPECT_DOUBLE_EQ(textWidthPt("i", 10), 2.78);
    EXPECT_DOUBLE_EQ(textWidthPt("W", 10), 9.89);
    EXPECT_DOUBLE_EQ(textWidthPt("W", 10, true), 11.03);
    EXPECT_DOUBLE_EQ(textWidthPt("\u03B1\u00B0", 10), 2 * 8.37);  // one width per character
    EXPECT_DOUBLE_EQ(textWidthPt("", 10), 0);
}

}  // namespace
}  // namespace caelomap
