// The chart page: the field on the screen (centre, width, magnitude limit,
// layers, observer and moment) as a labelled vector page for paper or a
// tablet, independent of the 640 x 350 picture. The sky keeps the screen's
// stereographic projection and field, scaled into a frame on the page, so
// that a star lies where it lies on the screen; around the frame stand the
// grid's labels, the title, the legends of magnitudes and symbols, a scale
// bar, north and east arrows and the program's name. Pure: the page is a list
// of shapes that the print module draws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/chart_page_style.h"
#include "core/observer.h"
#include "print/paper_layout.h"
#include "print/vector_page.h"

namespace caelomap {

struct Program;
struct ChartState;

// "paper" or "night"; nothing for any other word.
std::optional<ChartPageStyle> parseChartPageStyle(std::string_view word);

struct ChartPageRequest {
    PaperSize paper = kA4Paper;  // the user's paper, either way up: the page is landscape
    ChartPageStyle style = ChartPageStyle::Paper;
    // The moment the sky is shown for, with an observer: the title names it
    // and the horizon is drawn for it.
    std::optional<UtcMoment> moment;
};

// Where the chart's frame stands on the page: its corners are those of the
// screen's chart area, (0, 0) and (plotMaxX, plotMaxY), a screen pixel is
// `pointsPerPixel` points across and 1 / aspectRatio times that high, as the
// monitor showed it.
struct ChartFrame {
    double left = 0;
    double top = 0;
    double pointsPerPixel = 0;
    double aspectRatio = 1;
    double right = 0;
    double bottom = 0;
};

// The paper laid landscape: the longer side across.
PaperSize landscape(PaperSize paper);

// The frame on a landscape page of `paper` for the state's chart area.
ChartFrame chartFrameOf(const ChartState& s, PaperSize paper);

// The page point of the screen position (x, y).
PagePoint pageOfScreen(const ChartFrame& frame, double x, double y);

// The page of the chart as the screen shows it now.
VectorPage makeChartPage(const Program& p, const ChartPageRequest& request);

// The file form for a name: ".pdf", ".svg" or ".png" in any case; nothing
// for any other.
std::optional<PageFileFormat> pageFileFormatFor(std::string_view fileName);

}  // namespace caelomap
