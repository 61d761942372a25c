// Vector pages drawn with cairo: each shape in list order into a PDF (one
// page each), an SVG or a PNG (the first page). Texts are set in the plain
// sans-serif face and shrunk to the width the page's layout gave them should
// the face come out wider.
#include <cmath>
#include <string>

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include "print/module/cairo_handles.h"
#include "print/module/print_module_abi.h"
#include "print/module/print_module_parts.h"

namespace caelomap::print_module {

namespace {

// The program's ShapeKind and TextAnchor, in their order.
enum ShapeKindValue { kDisc, kPolyline, kRectangle, kText, kClipBegin, kClipEnd };
enum AnchorValue { kLeft, kCentre, kRight };

// A colour uses the low 24 bits only, so this value can't clash with one, and 0 stays free to mean
// black.
constexpr unsigned int kNoColourValue = 0xFF000000u;
constexpr const char* kTextFace = "sans-serif";
constexpr double kDashOn = 1.6;  // in line widths, plus a point
constexpr double kDashOff = 1.4;

// The top byte is dropped, so kNoColourValue would come out as black; callers compare with it
// first.
void setColour(cairo_t* cr, unsigned int rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// Fills and outlines the current path as the shape asks, then clears it.
void paintPath(cairo_t* cr, const CaelomapPageShape& shape) {
    // The fill comes before the stroke so that the outline lies whole on top of it, and the path
    // is preserved for the stroke to follow.
    if (shape.fill != kNoColourValue) {
        setColour(cr, shape.fill);
        cairo_fill_preserve(cr);
    }
    if (shape.stroke != kNoColourValue && shape.lineWidth > 0) {
        setColour(cr, shape.stroke);
        cairo_set_line_width(cr, shape.lineWidth);
        if (shape.dashed != 0) {
            const double dashes[] = {kDashOn * shape.lineWidth + 1, kDashOff * shape.lineWidth + 1};
            cairo_set_dash(cr, dashes, 2, 0);
        } else {
            // The dash pattern stays in the context from shape to shape, so a solid outline has to
            // clear what a dashed one left.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        cairo_stroke_preserve(cr);
    }
    // Both painting calls above keep the path; left in place, it would be painted again with the
    // next shape.
    cairo_new_path(cr);
}

// The first point is the anchor on the baseline: the text starts there, is centred on it or ends
// at it.
void drawText(cairo_t* cr, const CaelomapPageShape& shape) {
    if (shape.text == nullptr || shape.pointCount < 1) return;
    cairo_select_font_face(cr, kTextFace,
                           shape.italic != 0 ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                           shape.bold != 0 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, shape.fontSize);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, shape.text, &extents);
    double width = extents.x_advance;
    // A text 100 points wide at size 10 with a textWidth of 80 is set at size 8. The limit then
    // serves as the width for the anchor, without measuring again; a textWidth of 0 means no
    // limit.
    if (shape.textWidth > 0 && width > shape.textWidth) {
        cairo_set_font_size(cr, shape.fontSize * shape.textWidth / width);
        width = shape.textWidth;
    }
    double x = shape.points[0];
    if (shape.anchor == kCentre) x -= width / 2;
    if (shape.anchor == kRight) x -= width;
    // A text without a fill colour is drawn black; its stroke colour is not used.
    setColour(cr, shape.fill != kNoColourValue ? shape.fill : 0);
    cairo_move_to(cr, x, shape.points[1]);
    cairo_show_text(cr, shape.text);
    cairo_new_path(cr);
}

void drawShape(cairo_t* cr, const CaelomapPageShape& shape) {
    const double* p = shape.points;
    switch (shape.kind) {
        case kDisc:
            if (shape.pointCount < 1) return;
            // Without a new sub-path, cairo_arc would draw a line from any current point to the
            // start of the circle.
            cairo_new_sub_path(cr);
            cairo_arc(cr, p[0], p[1], shape.radius, 0, 2 * M_PI);
            paintPath(cr, shape);
            break;
        case kPolyline:
            if (shape.pointCount < 2) return;
            cairo_move_to(cr, p[0], p[1]);
            for (int i = 1; i < shape.pointCount; ++i) cairo_line_to(cr, p[2 * i], p[2 * i + 1]);
            if (shape.closed != 0) cairo_close_path(cr);
            paintPath(cr, shape);
            break;
        case kRectangle:
            if (shape.pointCount < 2) return;
            // The two points are opposite corners: (10, 20) and (40, 60) give a width of 30 and a
            // height of 40.
            cairo_rectangle(cr, p[0], p[1], p[2] - p[0], p[3] - p[1]);
            paintPath(cr, shape);
            break;
        case kText: drawText(cr, shape); break;
        case kClipBegin:
            if (shape.pointCount < 2) return;
            // The state saved here is what kClipEnd brings back. cairo_clip can only narrow the
            // clip in force, so nested clips intersect.
            cairo_save(cr);
            cairo_rectangle(cr, p[0], p[1], p[2] - p[0], p[3] - p[1]);
            cairo_clip(cr);
            break;
        case kClipEnd: cairo_restore(cr); break;
        default: break;
    }
}

void drawPage(cairo_t* cr, const CaelomapVectorPage& page) {
    // The caps, joins, colours and dashes set while drawing a page end with it, while the scale
    // set by drawAndFinish stays in force.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < page.shapeCount; ++i) drawShape(cr, page.shapes[i]);
    cairo_restore(cr);
}

// Draws on `surface` and finishes it; the first failure, or success.
cairo_status_t drawAndFinish(cairo_surface_t* surface, const CaelomapVectorPage* pages,
                             int pageCount, double scale, bool pdf) {
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    {
        const Context cr(cairo_create(surface));
        // Shapes stay in points whatever the output: the scale is 1 for PDF and SVG, and
        // pixelsPerPoint for a PNG.
        cairo_scale(cr.get(), scale, scale);
        // A cairo context keeps its first error, so one test per page is enough to stop the
        // drawing.
        for (int n = 0; n < pageCount && cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS; ++n) {
            // The size must be set before anything is drawn on the page; this lets each PDF page
            // have its own.
            if (pdf) cairo_pdf_surface_set_size(surface, pages[n].width, pages[n].height);
            drawPage(cr.get(), pages[n]);
            if (pdf) cairo_show_page(cr.get());
        }
        // Taken while the context still exists, since its error goes with it.
        status = cairo_status(cr.get());
    }
    // The surface is flushed but left open: writePng still has to read its pixels, and writeVector
    // finishes its own.
    cairo_surface_flush(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    return status;
}

cairo_status_t writePng(const CaelomapVectorPage& page, double pixelsPerPoint, Sink& sink) {
    // Rounded up so that a part pixel at the edge is kept: 595.3 points at 2 pixels each give 1191
    // pixels.
    const int width = static_cast<int>(std::ceil(page.width * pixelsPerPoint));
    const int height = static_cast<int>(std::ceil(page.height * pixelsPerPoint));
    // A new image starts out black and drawPage paints no background, so white paper has to come
    // from the page's own shapes.
    const Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_status_t status = drawAndFinish(image.get(), &page, 1, pixelsPerPoint, false);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(image.get(), writeToSink, &sink);
    return status;
}

cairo_status_t writeVector(const CaelomapVectorPage* pages, int pageCount, bool pdf, Sink& sink) {
    const Surface surface(pdf ? cairo_pdf_surface_create_for_stream(writeToSink, &sink,
                                                                    pages[0].width, pages[0].height)
                              : cairo_svg_surface_create_for_stream(
                                    writeToSink, &sink, pages[0].width, pages[0].height));
    cairo_status_t status = drawAndFinish(surface.get(), pages, pdf ? pageCount : 1, 1.0, pdf);
    // Finishing sends the remaining output through the sink, so a failed write may show only in
    // the status read after it.
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    return status;
}

}  // namespace

int writeVectorPages(const CaelomapVectorPage* pages, int pageCount, int format,
                     double pixelsPerPoint, CaelomapPdfSink sink, void* closure, char* error,
                     std::size_t errorSize) {
    // Written as negated comparisons so that a NaN size is refused as well. Only the first page is
    // checked here.
    if (pageCount < 1 || !(pages[0].width > 0) || !(pages[0].height > 0)) {
        copyText(error, errorSize, "no page to draw");
        return 0;
    }
    // At 16 pixels per point, 1152 to the inch, a Letter page is already 9792 by 12672 pixels.
    if (format == kCaelomapPagePng && !(pixelsPerPoint > 0 && pixelsPerPoint <= 16)) {
        copyText(error, errorSize, "no resolution for the picture");
        return 0;
    }
    // The surfaces keep a pointer to this Sink; it outlives them because both writers destroy
    // theirs before returning.
    Sink target{sink, closure};
    const cairo_status_t status =
        format == kCaelomapPagePng
            ? writePng(pages[0], pixelsPerPoint, target)
            : writeVector(pages, pageCount, format == kCaelomapPagePdf, target);
    if (status == CAIRO_STATUS_SUCCESS) return 1;
    copyText(error, errorSize, cairo_status_to_string(status));
    return 0;
}

}  // namespace caelomap::print_module
