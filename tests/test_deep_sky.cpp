// The deep sky: the records of CAELOMAP.DSO and their errors, the bundled
// file as loaded, the symbols against the chart's projection (M31 as an
// ellipse of its catalogue size and angle), the magnitude limit, the
// identification line and S on the real program, the names for the search,
// and D.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/deep_sky_loader.h"
#include "catalogue/deep_sky_records.h"
#include "catalogue_fixture.h"
#include "chart_fixture.h"
#include "core/sky_units.h"
#include "deepsky/deep_sky_layer.h"
#include "deepsky/deep_sky_symbols.h"
#include "lookup/find_star.h"
#include "sky/place_and_time.h"
#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

// Checks a chart's deep-sky objects from the text record to the finished picture. Records go
// through the parser singly, then as whole files through the loader, whose object list feeds the
// symbol layer, the identification line and the search table. Symbol tests draw one object on a
// chart of its own and compare the lit pixels with a projection worked out here in double
// precision. The last group runs the program headless on scripted keys and reads back its state,
// text rows and pixels. Expected counts and lines are tied to the bundled catalogue, so a change
// to that file means changing them too.
constexpr double kPi = 3.14159265358979323846;

// The bundled file's record holding this designation.
std::string bundledRecord(const std::string& designation) {
    std::ifstream file(bundledCatalogue() / kDeepSkyFileName);
    for (std::string line; std::getline(file, line);) {
        const std::size_t at = line.find(designation);
        // The fixed columns fill bytes 0 to 42, so a match before byte 43 is not a designation.
        // The text must also end the line or be followed by a separator: "M 3" is not found in "M
        // 31|NGC 224", because a "1" follows it. The first line that passes is returned.
        if (at != std::string::npos && at >= 43 &&
            (at + designation.size() == line.size() ||
             std::string("|;").find(line[at + designation.size()]) != std::string::npos)) {
            return line;
        }
    }
    // This failure does not stop the test. The empty string returned next is refused by the
    // parser, so bundledObject reports a second failure and hands back a default object.
    ADD_FAILURE() << designation << " is not in the bundled file";
    return {};
}

DeepSkyObject bundledObject(const std::string& designation) {
    const std::optional<DeepSkyObject> object = parseDeepSkyRecord(bundledRecord(designation));
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and only compile
    // in functions returning void. A caller therefore goes on with a default object after a
    // failure.
    EXPECT_TRUE(object) << designation;
    return object.value_or(DeepSkyObject{});
}

// --- Records -------------------------------------------------------------------

TEST(DeepSkyRecord, ReadsEveryFieldOfItsColumns) {
    const std::optional<DeepSkyObject> m31 = parseDeepSkyRecord(
        "GX 004244.4 +411609  177.8   69.7  35  3.4 M 31|NGC 224|PGC 2557;Andromeda Galaxy");
    ASSERT_TRUE(m31);
    EXPECT_EQ(m31->kind, ObjectKind::Galaxy);
    // 00h 42m 44.4s is 0.712333 hours. It is scaled by the program's own radians per hour and not
    // by kPi / 12, because the comparison allows a difference of only a few units in the last
    // place.
    EXPECT_DOUBLE_EQ(m31->raRad, (42.0 / 60 + 44.4 / 3600) * kRadiansPerHourDouble);
    EXPECT_DOUBLE_EQ(m31->decRad, (41 + 16.0 / 60 + 9.0 / 3600) * kPi / 180);
    EXPECT_FLOAT_EQ(m31->majorArcmin, 177.8f);
    EXPECT_FLOAT_EQ(m31->minorArcmin, 69.7f);
    EXPECT_FLOAT_EQ(m31->positionAngleDeg, 35.0f);
    EXPECT_TRUE(m31->hasMagnitude);
    EXPECT_FLOAT_EQ(m31->magnitude, 3.4f);
    // "|" separates the designations and the first ";" starts the common names. Order matters:
    // other tests take the front designation as the object's identity.
    EXPECT_EQ(m31->designations, (std::vector<std::string>{"M 31", "NGC 224", "PGC 2557"}));
    EXPECT_EQ(m31->names, std::vector<std::string>{"Andromeda Galaxy"});

    // A blank magnitude is no magnitude; no ";" is no common name; south is negative.
    const std::optional<DeepSkyObject> hyades =
        parseDeepSkyRecord("OC 042654.0 -155200  329.0  329.0   0      C 41|Mel 25");
    ASSERT_TRUE(hyades);
    EXPECT_FALSE(hyades->hasMagnitude);
    EXPECT_TRUE(hyades->names.empty());
    EXPECT_LT(hyades->decRad, 0);
}

// Each case spoils one valid record. The unspoilt record is asserted first, so that a refusal
// below can be put down to the change.
TEST(DeepSkyRecord, RefusesWhatItsColumnsCannotHold) {
    const std::string good = "GX 004244.4 +411609  177.8   69.7  35  3.4 M 31;Andromeda Galaxy";
    ASSERT_TRUE(parseDeepSkyRecord(good));
    // Overwrites in place and keeps the length, so the columns after the change stay where they
    // were. The replacement must end within the record, or the second substr throws.
    const auto with = [&good](std::size_t at, const std::string& text) {
        return good.substr(0, at) + text + good.substr(at + text.size());
    };
    // Offsets count from 0: kind 0, right ascension 3, sign 12, declination 13, sizes from 20,
    // angle 34, magnitude 38, designations 43. For the empty designation, "|M 31" overwrites "M
    // 31;", so the list begins with a separator. The empty name comes from a "|" with nothing
    // after it.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"truncated in the fixed columns", good.substr(0, 30)},
        {"no designation", good.substr(0, 43)},
        {"an unknown kind", with(0, "QQ")},
        {"a lower-case kind", with(0, "gx")},
        {"hour 24", with(3, "24")},
        {"minute 60 of right ascension", with(5, "60")},
        {"60 seconds", with(7, "60.0")},
        {"no declination sign", with(12, " ")},
        {"declination beyond the pole", with(13, "91")},
        {"a letter in the size", with(20, "  1x7.8")},
        {"a negative size", with(20, " -17.8")},
        {"no blank between fields", with(19, "0")},
        {"an angle of 360", with(34, "360")},
        {"a blank angle", with(34, "   ")},
        {"a letter in the magnitude", with(38, " 3.a")},
        {"an empty designation", with(43, "|M 31")},
        {"an empty name", good + "|"},
    };
    for (const auto& [what, record] : cases) EXPECT_FALSE(parseDeepSkyRecord(record)) << what;
}

TEST(DeepSkyRecord, EveryBundledRecordCutShortOrWithAByteChangedIsRefusedOrInRange) {
    std::ifstream file(bundledCatalogue() / kDeepSkyFileName);
    int records = 0;
    for (std::string line; std::getline(file, line); ++records) {
        // Length 43 is included on purpose: all fixed columns are then present, but no designation
        // follows, which must be refused as well.
        for (std::size_t length = 0; length <= 43; ++length)
            EXPECT_FALSE(parseDeepSkyRecord(line.substr(0, length)))
                << line << " cut at " << length;
        // Each fixed column replaced by each kind of byte: refused, or a
        // direction on the sphere and a size that is not negative.
        for (std::size_t at = 0; at < 43; ++at) {
            // Besides digits and punctuation this tries a zero byte, which a std::string holds
            // like any other character, and 0xff, which is negative where char is signed.
            for (const char c : {'0', '9', ' ', '-', '.', 'x', '\0', '\xff'}) {
                std::string changed = line;
                changed[at] = c;
                const std::optional<DeepSkyObject> o = parseDeepSkyRecord(changed);
                // Refusal is a good outcome here. Only a changed record that still parses has to
                // show values in range.
                if (!o) continue;
                EXPECT_GE(o->raRad, 0) << changed;
                // The upper bound is strict, since 24 hours would be the same direction as 0
                // hours. The declination may reach the pole exactly, so its bound is not strict.
                EXPECT_LT(o->raRad, 24 * kRadiansPerHourDouble) << changed;
                EXPECT_LE(std::abs(o->decRad), kPi / 2) << changed;
                EXPECT_GE(o->majorArcmin, 0) << changed;
                EXPECT_GE(o->minorArcmin, 0) << changed;
            }
        }
    }
    EXPECT_EQ(records, 562);
}

// --- The bundled file, as the loader reads it ---------------------------------------

TEST(DeepSkyFile, TheBundledFileLoadsWholeWithEveryMessierObjectOnce) {
    Loader l(false, bundledCatalogue());
    // With an observer a missing file produces a note, while without one the loader keeps silent
    // about it. The observer is what gives the empty notes below their meaning.
    l.program.observer = Observer{};
    std::ostringstream notes;
    l.program.notes = &notes;
    loadDeepSky(l.program);
    EXPECT_EQ(notes.str(), "");
    const std::vector<DeepSkyObject>& objects = l.program.deepSky.objects;
    ASSERT_EQ(objects.size(), 562u);

    std::map<ObjectKind, int> kinds;
    // A multiset keeps repeats, so a Messier number carried by two records shows up in the
    // comparison below. The blank in the "M " prefix keeps designations such as "Mel 25" out of
    // std::stoi.
    std::multiset<int> messier;
    std::set<std::string> names;
    for (const DeepSkyObject& o : objects) {
        ++kinds[o.kind];
        for (const std::string& d : o.designations)
            if (d.starts_with("M ")) messier.insert(std::stoi(d.substr(2)));
        names.insert(o.names.begin(), o.names.end());
        // Every object but the few kept by name is brighter than magnitude 10
        // (which 9.95 reaches when written with one decimal).
        const bool messierObject = o.designations.front().starts_with("M ");
        // Objects without a magnitude are passed over, because their magnitude field says nothing.
        // The limit itself is allowed: 9.95 rounds to 10.0 in the file, and 10.0 is not above it.
        if (!messierObject && o.hasMagnitude && o.magnitude > 10.0f) {
            EXPECT_EQ(o.designations.front(), "IC 434");
        }
    }
    // Holds each number from 1 to 110 once, so equality fails on a missing number, a repeated one
    // or one outside the range.
    std::multiset<int> oneToHundredTen;
    for (int m = 1; m <= 110; ++m) oneToHundredTen.insert(m);
    EXPECT_EQ(messier, oneToHundredTen);
    // M 101 and M 102 are two designations of one record, which is how both numbers can be present
    // without a second object.
    EXPECT_EQ(bundledObject("M 102").designations.front(), "M 101") << "M102 as OpenNGC takes it";
    for (const char* name : {"Large Magellanic Cloud", "Small Magellanic Cloud", "Hyades",
                             "Pleiades", "Double Cluster", "Omega Centauri", "Orion Nebula"})
        EXPECT_TRUE(names.contains(name)) << name;
    // The counts add up to the 562 objects asserted above. Counting creates a key only for a kind
    // that occurs, so a first dark nebula in the file would fail this comparison even though it is
    // not listed.
    const std::map<ObjectKind, int> expected{
        {ObjectKind::Galaxy, 107},           {ObjectKind::OpenCluster, 284},
        {ObjectKind::GlobularCluster, 83},   {ObjectKind::PlanetaryNebula, 24},
        {ObjectKind::BrightNebula, 36},      {ObjectKind::SupernovaRemnant, 5},
        {ObjectKind::ClusterWithNebula, 20}, {ObjectKind::OtherDeepSky, 3},
    };
    EXPECT_EQ(kinds, expected);
}

// Row by row, the rows of the loading screen that hold `text`.
std::vector<int> rowsHolding(const Loader& l, const std::string& text) {
    // Rows are numbered from 1 and come back in ascending order. The result is empty when no row
    // holds the text, so its size needs checking before an element is used.
    std::vector<int> rows;
    for (int r = 1; r <= kTextRows; ++r)
        if (l.row(r).find(text) != std::string::npos) rows.push_back(r);
    return rows;
}

TEST(DeepSkyFile, AMalformedOrTruncatedRecordIsReportedByLineAndTheRestLoaded) {
    Loader l(false, bundledCatalogue());
    TempFolder folder;
    copyBundledCatalogue(folder.path());
    const std::string m31 = bundledRecord("M 31");
    const std::string m42 = bundledRecord("M 42");
    // Line 2 has a kind the file does not know; line 4 is cut short, without a line end.
    folder.write(kDeepSkyFileName,
                 m31 + "\n" + "XX" + m42.substr(2) + "\r\n" + m42 + "\n" + m31.substr(0, 25));
    // The loader was built on the bundled folder. It is pointed at the temporary one before either
    // load, so both read the files written here.
    l.program.catalogueDirectory = folder.path();
    l.backend.type("ab");  // one key after each report
    // The ordinary catalogue files load first, which puts their progress lines on the screen. The
    // last check relies on this order when it looks for the reports below "Loading Constellation
    // Lines".
    l.load();
    loadDeepSky(l.program);
    ASSERT_EQ(l.program.deepSky.objects.size(), 2u);
    EXPECT_EQ(l.program.deepSky.objects[1].names.front(), "Orion Nebula");
    const std::vector<int> second = rowsHolding(l, "CAELOMAP.DSO:  DATA FORMAT ERROR IN LINE 2 ");
    const std::vector<int> fourth = rowsHolding(l, "CAELOMAP.DSO:  DATA FORMAT ERROR IN LINE 4 ");
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(fourth.size(), 1u);
    EXPECT_EQ(fourth[0], second[0] + 1);
    EXPECT_GT(second[0], rowsHolding(l, "Loading Constellation Lines")[0]);
}

// The four other catalogue files are copied by name and CAELOMAP.DSO is left out. Its absence must
// not stop the program in either run: both exit with 0, and only the run with an observer writes
// the note.
TEST(DeepSkyFile, AMissingFileIsANoteWithAnObserverAndSilentWithout) {
    TempFolder folder;
    for (const char* name : {"CAELOMAP.DAT", "CAELOMAP.NAM", "CAELOMAP.CON", "CAELOMAP.LIN"})
        std::filesystem::copy_file(bundledCatalogue() / name, folder.path() / name);

    const HeadlessRun without = runHeadless("idle 35 Q", folder.path());
    EXPECT_EQ(without.exitStatus, 0);
    EXPECT_EQ(without.errors, "");

    HeadlessOptions observing;
    observing.observer = Observer{
        GeoPlace{52.52, 13.41}, readMoment("2026-12-24T22:00Z").value(), true, {}, "UTC", {}};
    const HeadlessRun with = runHeadless("idle 35 D Q", folder.path(), observing);
    EXPECT_EQ(with.exitStatus, 0);
    EXPECT_NE(with.errors.find("CAELOMAP.DSO: File not found; the chart shows no deep-sky objects"),
              std::string::npos)
        << with.errors;
    EXPECT_NE(with.textRow(kTextRows).find("No deep-sky objects: CAELOMAP.DSO was not read"),
              std::string::npos)
        << "D says why it shows nothing";
}

// Unlike a missing file, a folder in the file's place ends the program with status 1, even without
// an observer.
TEST(DeepSkyFile, AFileThatIsNotRegularIsRefusedLikeTheOthers) {
    TempFolder folder;
    copyBundledCatalogue(folder.path());
    std::filesystem::remove(folder.path() / kDeepSkyFileName);
    std::filesystem::create_directory(folder.path() / kDeepSkyFileName);
    const HeadlessRun run = runHeadless("idle 35 Q", folder.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find("CAELOMAP.DSO: File not found (a folder of that name is in the way)"),
              std::string::npos)
        << run.errors;
}

// --- Symbols ---------------------------------------------------------------------

struct PixelPoint {
    double x, y;
};

// The chart's projection of a direction (catalogue radians of right
// ascension, radians of declination), in double precision.
PixelPoint project(const ChartState& s, double ra, double dec) {
    // Pixels per radian at the chart's centre, before the vertical aspect correction. The M31 test
    // uses the same scale per minute of arc.
    const double r = s.scaleNumerator * s.screenWidth / s.fieldWidthDeg;
    const double ra0 = s.centreRaHours * kRadiansPerHourDouble;
    const double dec0 = s.centreDecDeg * kPi / 180;
    const double da = ra - ra0;
    // This is 1 plus the cosine of the angular distance from the centre: 2 at the centre itself,
    // falling to 0 at the opposite point of the sky, where the projection has no finite value.
    const double denominator =
        std::sin(dec0) * std::sin(dec) + 1 + std::cos(dec0) * std::cos(dec) * std::cos(da);
    // At the centre k is -r. The minus sign turns the picture the way a sky chart is seen: larger
    // right ascension goes left, and north goes up, since y grows downwards.
    const double k = -2 * r / denominator;
    return {k * std::cos(dec) * std::sin(da) + s.centreX,
            (std::cos(dec0) * std::sin(dec) - std::sin(dec0) * std::cos(dec) * std::cos(da)) * k *
                    s.aspectRatio +
                s.centreY};
}

// The outline of the object's ellipse on the sky (semi-axes from its
// catalogue size, the major axis at its position angle from north through
// east), each point taken off the tangent plane exactly and projected.
std::vector<PixelPoint> projectedEllipse(const ChartState& s, const DeepSkyObject& o, int count) {
    const double arcmin = kPi / 180 / 60;
    // The catalogue gives full diameters, so they are halved. Both must be above zero, because the
    // distance rho is a divisor further down.
    const double a = o.majorArcmin / 2 * arcmin;
    const double b = o.minorArcmin / 2 * arcmin;
    const double angle = o.positionAngleDeg * kPi / 180;
    // The spherical formula yields true radians, but raRad is in the catalogue's radians, built
    // with the program's own hour constant. The offset in right ascension is converted before the
    // two are added.
    const double raPerTrueRadian = kRadiansPerHourDouble / (kPi / 12);
    std::vector<PixelPoint> points;
    for (int i = 0; i < count; ++i) {
        const double t = 2 * kPi * i / count;
        // At t = 0 only the a terms remain, giving north a*cos(angle) and east a*sin(angle). The
        // first point returned is therefore the tip of the major axis, which the M31 test relies
        // on.
        const double north = a * std::cos(t) * std::cos(angle) - b * std::sin(t) * std::sin(angle);
        const double east = a * std::cos(t) * std::sin(angle) + b * std::sin(t) * std::cos(angle);
        const double rho = std::hypot(north, east);
        // On a tangent plane, a point at distance rho from the centre lies atan(rho) away on the
        // sphere. The next two formulas turn that distance and the point's direction into
        // declination and right ascension offset; atan2 keeps the offset in its proper quadrant.
        const double c = std::atan(rho);
        const double dec = std::asin(std::cos(c) * std::sin(o.decRad) +
                                     north * std::sin(c) * std::cos(o.decRad) / rho);
        const double dra =
            std::atan2(east * std::sin(c), rho * std::cos(o.decRad) * std::cos(c) -
                                               north * std::sin(o.decRad) * std::sin(c));
        points.push_back(project(s, o.raRad + dra * raPerTrueRadian, dec));
    }
    return points;
}

double distanceTo(const std::vector<PixelPoint>& points, double x, double y) {
    // Returned unchanged when there are no points, so an empty list fails an upper limit instead
    // of passing it.
    double best = 1e9;
    for (const PixelPoint& p : points) best = std::min(best, std::hypot(p.x - x, p.y - y));
    return best;
}

// Draws a single object by calling the layer directly, without the key loop. The object sits at
// the middle of the chart, so a test can measure distances from there.
struct DeepSkyChart : ChartProgram {
    // A chart of `widthDeg` centred on the object, holding it alone, with the layer on.
    DeepSkyChart(const DeepSkyObject& object, float widthDeg) {
        ChartState& s = p.state;
        s.centreRaHours = static_cast<float>(object.raRad / kRadiansPerHourDouble);
        s.centreDecDeg = static_cast<float>(object.decRad * 180 / kPi);
        s.plottedRaHours = s.centreRaHours;
        s.plottedDecDeg = s.centreDecDeg;
        s.fieldWidthDeg = widthDeg;
        p.deepSky.objects = {object};
        p.deepSky.toggledByKey = true;  // on without an observer
    }
    ChartLayer& layer() { return *p.layers.find(LayerId::DeepSky); }
    std::vector<PixelPoint> lit(int colour = kDeepSkyColour) const {
        std::vector<PixelPoint> points;
        // Covers the chart area of 640 by 335 pixels, whose middle is 320, 167.5. Points come out
        // row by row, so two identical pictures give identical lists.
        for (int y = 0; y < 335; ++y)
            for (int x = 0; x < 640; ++x)
                if (pixel(x, y) == colour) points.push_back({double(x), double(y)});
        return points;
    }
};

// Compares in both directions. Lit pixels near the curve rule out stray drawing, and curve points
// near lit pixels rule out gaps; either check alone would let half an ellipse or a filled patch of
// extra pixels through.
TEST(DeepSkySymbols, M31IsAnEllipseOfItsCatalogueSizeAndAngleOnA10DegreeChart) {
    const DeepSkyObject m31 = bundledObject("M 31");
    DeepSkyChart chart(m31, 10);
    ASSERT_TRUE(chart.layer().shown(chart.p));
    chart.layer().plot(chart.p);
    // The semi-major axis is about 75 pixels, so 4000 points lie roughly a tenth of a pixel apart
    // and the nearest one stands in for the curve itself.
    const std::vector<PixelPoint> reference = projectedEllipse(chart.p.state, m31, 4000);
    const std::vector<PixelPoint> lit = chart.lit();
    ASSERT_GT(lit.size(), 200u) << "an outline some 150 pixels long";
    for (const PixelPoint& p : lit)
        EXPECT_LE(distanceTo(reference, p.x, p.y), 1.0)
            << "lit off the ellipse at " << p.x << ", " << p.y;
    double widestGap = 0;
    for (const PixelPoint& p : reference)
        widestGap = std::max(widestGap, distanceTo(lit, p.x, p.y));
    // A corner rounded to its pixel (up to 0.71 off) and a diagonal step of
    // the line after it leave a point of the curve a little over a pixel away.
    EXPECT_LE(widestGap, 1.1) << "a point of the ellipse with no lit pixel near it";
    // The end of the major axis, by the plate scale at the centre: 88.9' from
    // it, 35 degrees from north towards the east (up, and to the left).
    const ChartState& s = chart.p.state;
    // kPi / 10800 is one minute of arc in radians. At 10 degrees this gives about 0.84 pixels per
    // minute, hence some 150 pixels for 177.8'.
    const double pxPerArcmin = s.scaleNumerator * s.screenWidth / s.fieldWidthDeg * kPi / 10800;
    const double angle = 35 * kPi / 180;
    const PixelPoint tip = reference.front();
    // 88.9 is half of 177.8. The half-pixel tolerance covers the small difference between this
    // straight-line estimate and the curved projection.
    EXPECT_NEAR(tip.x, s.centreX - 88.9 * pxPerArcmin * std::sin(angle), 0.5);
    EXPECT_NEAR(tip.y, s.centreY - 88.9 * pxPerArcmin * std::cos(angle) * s.aspectRatio, 0.5);
}

TEST(DeepSkySymbols, EachKindHasItsOwnSymbolAndNoneCoversAStar) {
    const std::vector<ObjectKind> kinds{
        ObjectKind::Galaxy,           ObjectKind::OpenCluster,       ObjectKind::GlobularCluster,
        ObjectKind::PlanetaryNebula,  ObjectKind::BrightNebula,      ObjectKind::DarkNebula,
        ObjectKind::SupernovaRemnant, ObjectKind::ClusterWithNebula, ObjectKind::OtherDeepSky};
    std::set<std::vector<std::pair<int, int>>> shapes;
    for (const ObjectKind kind : kinds) {
        // Place and size are the same for all kinds, so a difference between two pixel lists can
        // only come from the kind.
        DeepSkyObject o = bundledObject("M 57");
        o.kind = kind;
        o.majorArcmin = o.minorArcmin = 20;  // 56 pixels across on a 3-degree chart
        DeepSkyChart chart(o, 3);
        chart.layer().plot(chart.p);
        std::vector<std::pair<int, int>> shape;
        for (const PixelPoint& p : chart.lit()) {
            shape.emplace_back(int(p.x), int(p.y));
            // Dividing by the aspect ratio undoes the vertical scaling. The limit is the corner of
            // a square of half-side 28, about 28 times the square root of 2, plus 2 pixels for
            // rounding: 41.76.
            EXPECT_LE(std::hypot(p.x - 320, (p.y - 167.5) / chart.p.state.aspectRatio),
                      28 * 1.42 + 2)
                << "beyond the object's square, kind " << int(kind);
        }
        EXPECT_FALSE(shape.empty()) << int(kind);
        shapes.insert(shape);

        // Stars on every pixel of the symbol keep them all.
        DeepSkyChart starry(o, 3);
        // The stars, in colour 15, must be on the screen before the layer is plotted. The symbol
        // would light exactly these pixels, so no pixel in the layer's colour may remain.
        for (const auto& [x, y] : shape) starry.screen.plotPixel(x, y, 15);
        starry.layer().plot(starry.p);
        EXPECT_TRUE(starry.lit().empty()) << "a star covered, kind " << int(kind);
    }
    EXPECT_EQ(shapes.size(), kinds.size()) << "two kinds share a symbol";
}

// At 120 degrees a minute of arc is about 0.07 pixels, so this galaxy would be far smaller than
// one pixel. The symbol must then take its size from kSmallestSymbolRadiusPx and not from the
// catalogue.
TEST(DeepSkySymbols, AGalaxyTooSmallToSeeGetsTheSmallestEllipse) {
    DeepSkyObject o = bundledObject("M 31");
    o.majorArcmin = 0.5f;
    o.minorArcmin = 0.2f;
    DeepSkyChart chart(o, 120);
    chart.layer().plot(chart.p);
    const std::vector<PixelPoint> lit = chart.lit();
    ASSERT_GE(lit.size(), 8u);
    double farthest = 0;
    for (const PixelPoint& p : lit)
        farthest = std::max(farthest, std::hypot(p.x - 320, p.y - 167.5));
    EXPECT_GE(farthest, kSmallestSymbolRadiusPx - 1);
    EXPECT_LE(farthest, kSmallestSymbolRadiusPx + 1.5);
}

TEST(DeepSkySymbols, ObjectsToFourMagnitudesBelowTheStarsLimitAreShown) {
    struct Case {
        float magnitude;
        bool known;
        int limitCode;
        bool shown;
    };
    // The code is ten times the star limit, so 60 means 6.0 and objects are shown up to 10.0
    // inclusive; 10.1 is out. The last case has no known magnitude and is shown although its
    // stored value of 30 is far beyond the limit.
    const std::vector<Case> cases{
        {10.0f, true, 60, true}, {10.1f, true, 60, false}, {9.0f, true, 50, true},
        {9.1f, true, 50, false}, {11.0f, true, 70, true},  {30.0f, false, 40, true},
    };
    for (const Case& c : cases) {
        DeepSkyObject o;
        o.magnitude = c.magnitude;
        o.hasMagnitude = c.known;
        EXPECT_EQ(deepSkyWithinLimit(o, c.limitCode), c.shown)
            << c.magnitude << " at " << c.limitCode;
    }
}

// --- Naming and finding -----------------------------------------------------------

TEST(DeepSkyNames, TheIdentificationLineNamesKindMagnitudeAndSize) {
    // The cases cover the parts that may vary. Unequal axes print as two sizes and equal ones as
    // one; 177.8 rounds to 178, while the small 1.3 keeps its decimal. An absent magnitude, size
    // or common name is left out, and the blank goes from "M 42" but stays in "C 41".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"M 42", "M42  Orion Nebula  nebula and cluster  mag 4.0  90'x60'"},
        {"M 57", "M57  Ring Nebula  planetary nebula  mag 8.8  1.3'"},
        {"M 31", "M31  Andromeda Galaxy  galaxy  mag 3.4  178'x70'"},
        {"C 41", "C 41  Hyades  open cluster  329'"},
        {"M 40", "M40  star group  mag 8.0"},
    };
    for (const auto& [designation, line] : cases)
        EXPECT_EQ(deepSkyLine(bundledObject(designation)), line);
}

TEST(DeepSkyNames, EveryWayOfWritingAnObjectIsInTheSearchTable) {
    Loader l(false, bundledCatalogue());
    loadDeepSky(l.program);
    const SearchNames names = collectSearchNames(l.program);
    // Collects the front designation of each object with an entry equal to the typed text once
    // both are folded. A set is used because several entries may lead to the same object.
    const auto objectsFor = [&](const std::string& typed) {
        std::set<std::string> found;
        for (const SearchName& n : names) {
            if (n.ref.layer != LayerId::DeepSky ||
                foldForMatching(n.text) != foldForMatching(typed))
                continue;
            found.insert(l.program.deepSky.objects[std::size_t(n.ref.index)].designations.front());
        }
        return found;
    };
    const std::vector<std::pair<std::string, std::string>> cases{
        {"M42", "M 42"},
        {"m 42", "M 42"},
        {"Messier 42", "M 42"},
        {"NGC 1976", "M 42"},
        {"NGC1976", "M 42"},
        {"IC 434", "IC 434"},
        {"Orion Nebula", "M 42"},
        {"Pleiades", "M 45"},
        {"M45", "M 45"},
        {"Messier 45", "M 45"},
        {"Andromeda Galaxy", "M 31"},
        {"Double Cluster", "C 14"},
        {"Omega Centauri", "NGC 5139"},
        {"LMC", "ESO 56-115"},
        {"Large Magellanic Cloud", "ESO 56-115"},
        {"M102", "M 101"},
    };
    // The whole set is compared, so a spelling that also led to a second object would fail, not
    // just one that led nowhere.
    for (const auto& [typed, object] : cases)
        EXPECT_EQ(objectsFor(typed), std::set<std::string>{object}) << typed;

    // Designations are matched as typed, common names forgive slips.
    for (const SearchName& n : names) {
        if (n.ref.layer != LayerId::DeepSky) continue;
        const DeepSkyObject& o = l.program.deepSky.objects[std::size_t(n.ref.index)];
        // Entries that are not literally one of the object's common names must be of the
        // designation form. That includes spelled-out ones such as "Messier 42", which the file's
        // records do not need to contain.
        const bool isName = std::find(o.names.begin(), o.names.end(), n.text) != o.names.end();
        EXPECT_EQ(n.form, isName ? NameForm::Name : NameForm::Designation) << n.text;
    }
}

// --- On the real program, with an observer ----------------------------------------

HeadlessOptions berlinChristmasEve() {
    HeadlessOptions options;
    options.observer = Observer{
        GeoPlace{52.52, 13.41}, readMoment("2026-12-24T22:00Z").value(), true, {}, "UTC", {}};
    return options;
}

// A 10-degree field on the Orion Nebula, after the first chart.
const std::string kOrionField = "(grid) F5 5.5879 Enter -5.3897 Enter 10 Enter (grid) ";

// Deep-sky coloured pixels around the Orion Nebula at the centre.
int nebulaPixels(const HeadlessRun& run) {
    // The box is 100 by 76 pixels around the chart's middle, wide enough for the nebula's symbol
    // of some 75 pixels.
    return countPixels(run, run.shownPage, kDeepSkyColour, 270, 130, 370, 206);
}

TEST(DeepSkyOnTheChart, SlashFindsAnObjectByItsNamesAndShowsItWhole) {
    const DeepSkyObject pleiades = bundledObject("M 45");
    // The last spelling is wrong on purpose and must still find the cluster, since common names
    // tolerate slips.
    for (const char* typed : {"Pleiades", "M45", "Messier 45", "pleiedes"}) {
        const HeadlessRun run =
            runHeadless(withGridPolls(std::string("(grid) W 20 Enter (grid) / \"") + typed +
                                      "\" Enter (grid) Q"),
                        bundledCatalogue(), berlinChristmasEve());
        EXPECT_EQ(run.exitStatus, 0) << typed << run.errors;
        EXPECT_FLOAT_EQ(run.state.centreRaHours, float(pleiades.raRad / kRadiansPerHourDouble))
            << typed;
        EXPECT_FLOAT_EQ(run.state.centreDecDeg, float(pleiades.decRad * 180 / kPi)) << typed;
        // The cluster is 150' across, and three times that is 7.5 degrees, so the 20-degree field
        // set beforehand is kept.
        EXPECT_EQ(run.state.fieldWidthDeg, 20) << "wide enough already: " << typed;
        EXPECT_EQ(run.textRow(kTextRows).substr(0, 42),
                  "M45  Pleiades  open cluster  mag 1.2  150'")
            << typed;
    }
    // On a 2-degree chart the Andromeda Galaxy (178') needs a wider one.
    const HeadlessRun m31 =
        runHeadless(withGridPolls("(grid) W 2 Enter (grid) / \"Andromeda Galaxy\" Enter (grid) Q"),
                    bundledCatalogue(), berlinChristmasEve());
    // The field is widened to three times the major axis: 177.8' is 2.963 degrees, which makes
    // 8.89.
    EXPECT_NEAR(m31.state.fieldWidthDeg, 177.8 / 60 * 3, 1e-4);
}

TEST(DeepSkyOnTheChart, SNextToM42NamesIt) {
    const HeadlessRun run =
        runHeadless(withGridPolls(kOrionField + "S Q"), bundledCatalogue(), berlinChristmasEve());
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.textRow(kTextRows).substr(0, 55),
              "M42  Orion Nebula  nebula and cluster  mag 4.0  90'x60'");
    EXPECT_EQ(run.state.identifiedStar, 0) << "no star taken for it";
}

// Six runs, each a fresh program. With an observer the layer starts on and D turns it off; without
// one it starts off and D turns it on.
TEST(DeepSkyOnTheChart, OnWithAnObserverOffWithoutAndDTurnsItOver) {
    const HeadlessOptions observer = berlinChristmasEve();
    const HeadlessRun on =
        runHeadless(withGridPolls(kOrionField + "Q"), bundledCatalogue(), observer);
    const HeadlessRun off =
        runHeadless(withGridPolls(kOrionField + "D (grid) Q"), bundledCatalogue(), observer);
    const HeadlessRun again = runHeadless(withGridPolls(kOrionField + "D (grid) D (grid) Q"),
                                          bundledCatalogue(), observer);
    // Pressing D twice redraws the chart, so the comparison is with a chart that was redrawn too,
    // here by Enter, and not with the first drawing. The two pages must agree in full, not only
    // around the nebula.
    const HeadlessRun repainted =
        runHeadless(withGridPolls(kOrionField + "Enter (grid) Q"), bundledCatalogue(), observer);
    const HeadlessRun plain = runHeadless(withGridPolls(kOrionField + "Q"), bundledCatalogue());
    const HeadlessRun plainD =
        runHeadless(withGridPolls(kOrionField + "D (grid) Q"), bundledCatalogue());

    // The square of M42 (90', some 75 pixels across) and its neighbours;
    // faint stars and other layers share the colour, so the layer adds to
    // what they light.
    EXPECT_GT(nebulaPixels(on), nebulaPixels(off) + 100);
    EXPECT_TRUE(again.pages[again.shownPage] == repainted.pages[repainted.shownPage])
        << "D twice: the chart as Enter repaints it";
    EXPECT_GT(nebulaPixels(plainD), nebulaPixels(plain) + 100);
}

}  // namespace
}  // namespace caelomap::testing
