// A page as a list of shapes and texts in PostScript points from its top
// left corner: what the print module draws with cairo into a PDF, an SVG or
// a PNG. Plain data, made by pure code and drawn in list order, each shape
// over the ones before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace caelomap {

struct PagePoint {
    double x = 0;
    double y = 0;
};

// A colour as 0xRRGGBB; kNoColour leaves a fill or an outline out.
using PageColour = std::uint32_t;
inline constexpr PageColour kNoColour = 0xFF000000u;

enum class ShapeKind : std::uint8_t {
    Disc,       // points[0] the centre; filled, then outlined
    Polyline,   // through every point; filled too when `fill` is a colour
    Rectangle,  // points[0] and points[1] opposite corners
    Text,       // points[0] the anchor on the baseline
    ClipBegin,  // the shapes up to the next ClipEnd are cut to the rectangle of points[0..1]
    ClipEnd,
};

enum class TextAnchor : std::uint8_t { Left, Centre, Right };

// What a shape is on the page, for the page's own tests and tools; the
// drawing does not look at it.
enum class ShapeRole : std::uint8_t {
    Paper,
    Frame,
    Grid,
    GridLabel,
    Figure,
    Star,
    StarName,
    BayerLetter,
    ConstellationName,
    DeepSky,
    DeepSkyName,
    Body,
    BodyName,
    Horizon,
    Compass,
    Title,
    Legend,
    ScaleBar,
    Arrow,
    SmallPrint,
};

struct PageShape {
    ShapeKind kind = ShapeKind::Polyline;
    ShapeRole role = ShapeRole::Paper;
    std::vector<PagePoint> points;
    double radius = 0;     // of a disc
    double lineWidth = 0;  // of an outline; 0 draws none
    PageColour fill = kNoColour;
    PageColour stroke = kNoColour;
    bool dashed = false;
    bool closed = false;  // a polyline back to its first point
    // A text: its characters (UTF-8), size, anchor and face, and the width
    // the layout gave it, which the drawing shrinks it to if it comes out
    // wider.
    std::string text;
    double fontSize = 0;
    TextAnchor anchor = TextAnchor::Left;
    bool italic = false;
    bool bold = false;
    double textWidth = 0;
};

struct VectorPage {
    double widthPt = 0;
    double heightPt = 0;
    std::vector<PageShape> shapes;
};

// The file forms a page is written in, chosen by the file name's extension.
enum class PageFileFormat : std::uint8_t { Pdf, Svg, Png };

}  // namespace caelomap
