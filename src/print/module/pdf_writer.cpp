// The PDF of a printed chart, drawn with cairo: per page, the picture as one
// image of its own pixels (no smoothing) scaled into its place, black on
// white, and the caption line under it in a plain sans-serif face.
#include <cstdint>
#include <string>

#include <cairo-pdf.h>
#include <cairo.h>

#include "print/module/cairo_handles.h"
#include "print/module/print_module_abi.h"
#include "print/module/print_module_parts.h"

namespace caelomap::print_module {

namespace {

constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kPaper = 0xFFFFFF;
constexpr const char* kCaptionFace = "sans-serif";

// The page's picture as a cairo image: a 1 bit is ink, a 0 bit paper.
Surface pictureSurface(const CaelomapPdfPage& page) {
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.columns, page.rows));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return image;
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < page.rows; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const unsigned char* bits = page.picture + static_cast<std::ptrdiff_t>(y) * page.rowBytes;
        for (int x = 0; x < page.columns; ++x) {
            const bool set = (bits[x / 8] & (0x80u >> (x % 8))) != 0;
            row[x] = set ? kInk : kPaper;
        }
    }
    cairo_surface_mark_dirty(image.get());
    return image;
}

void drawPicture(cairo_t* cr, const CaelomapPdfPage& page, const CaelomapPdfLayout& layout,
                 cairo_surface_t* image) {
    cairo_save(cr);
    cairo_translate(cr, layout.imageX, layout.imageY);
    cairo_scale(cr, layout.imageWidth / page.columns, layout.imageHeight / page.rows);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, page.columns, page.rows);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The caption centred under the picture, made smaller if it would be wider.
void drawCaption(cairo_t* cr, const char* caption, const CaelomapPdfLayout& layout) {
    cairo_select_font_face(cr, kCaptionFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, layout.captionFontSize);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, caption, &extents);
    double width = extents.x_advance;
    if (width > layout.captionMaxWidth && width > 0) {
        cairo_set_font_size(cr, layout.captionFontSize * layout.captionMaxWidth / width);
        cairo_text_extents(cr, caption, &extents);
        width = extents.x_advance;
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, layout.captionCentreX - width / 2, layout.captionBaseline);
    cairo_show_text(cr, caption);
}

}  // namespace

int writePdf(const CaelomapPdfPage* pages, int pageCount, const CaelomapPdfLayout* layout,
             CaelomapPdfSink sink, void* closure, char* error, std::size_t errorSize) {
    Sink target{sink, closure};
    const Surface pdf(cairo_pdf_surface_create_for_stream(writeToSink, &target, layout->paperWidth,
                                                          layout->paperHeight));
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    {
        const Context cr(cairo_create(pdf.get()));
        for (int n = 0; n < pageCount && cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS; ++n) {
            const Surface image = pictureSurface(pages[n]);
            drawPicture(cr.get(), pages[n], *layout, image.get());
            drawCaption(cr.get(), pages[n].caption, *layout);
            cairo_show_page(cr.get());
        }
        status = cairo_status(cr.get());
    }
    // The drawing is over once the context is gone; finishing the surface
    // writes the rest of the PDF to the sink, which can still fail.
    cairo_surface_finish(pdf.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(pdf.get());
    if (status == CAIRO_STATUS_SUCCESS) return 1;
    copyText(error, errorSize, cairo_status_to_string(status));
    return 0;
}

}  // namespace caelomap::print_module
