// The table of entry points of the print module (libcaelomap_print.so), the
// only code of the program that uses cairo and libcups. The program opens the
// module when a print job first needs it, so a run that never prints a PDF
// or asks the print system anything never loads either library. Plain C types
// only: the module and the program meet at this table and nowhere else.
#pragma once

#include <cstddef>

extern "C" {

// Raised whenever the table changes shape.
inline constexpr int kCaelomapPrintModuleAbi = 2;
inline constexpr const char* kCaelomapPrintModuleFile = "libcaelomap_print.so";
inline constexpr const char* kCaelomapPrintModuleEntry = "caelomap_print_module";

// One page: a picture of `rows` rows of `rowBytes` bytes, `columns` pixels
// each row, the leftmost pixel in the most significant bit, a 1 bit printed
// black; and a caption line in UTF-8.
struct CaelomapPdfPage {
    const unsigned char* picture;
    int columns;
    int rows;
    int rowBytes;
    const char* caption;
};

// Where things stand on a page, in points from the page's top left corner.
struct CaelomapPdfLayout {
    double paperWidth;
    double paperHeight;
    double imageX;
    double imageY;
    double imageWidth;
    double imageHeight;
    double captionCentreX;
    double captionBaseline;
    double captionFontSize;
    double captionMaxWidth;
};

// Takes the next piece of the PDF; returns 0 when it could not.
typedef int (*CaelomapPdfSink)(void* closure, const unsigned char* bytes, unsigned int length);

// What the print system says of the destination `lp` would use.
inline constexpr std::size_t kCaelomapDestinationText = 1024;
struct CaelomapDestination {
    char name[kCaelomapDestinationText];
    char makeAndModel[kCaelomapDestinationText];
    char documentFormats[kCaelomapDestinationText * 4];  // separated by commas
    char defaultMedia[kCaelomapDestinationText];         // "" when it has none
};

// One shape of a vector page (the values of the program's ShapeKind and
// TextAnchor): `points` holds pointCount (x, y) pairs in points from the
// page's top left; a colour is 0xRRGGBB, or 0xFF000000 for none.
struct CaelomapPageShape {
    int kind;
    const double* points;
    int pointCount;
    double radius;
    double lineWidth;
    unsigned int fill;
    unsigned int stroke;
    int dashed;
    int closed;
    const char* text;  // UTF-8
    double fontSize;
    int anchor;
    int italic;
    int bold;
    double textWidth;  // a text coming out wider is shrunk to this
};

struct CaelomapVectorPage {
    double width;
    double height;
    const CaelomapPageShape* shapes;
    int shapeCount;
};

// The file forms of a vector page (the program's PageFileFormat).
inline constexpr int kCaelomapPagePdf = 0;
inline constexpr int kCaelomapPageSvg = 1;
inline constexpr int kCaelomapPagePng = 2;

struct CaelomapPrintModule {
    int abiVersion;
    // Draws the pages into a PDF that goes to `sink` piece by piece. Returns
    // 1, or 0 with the reason in `error`.
    int (*writePdf)(const CaelomapPdfPage* pages, int pageCount, const CaelomapPdfLayout* layout,
                    CaelomapPdfSink sink, void* closure, char* error, std::size_t errorSize);
    // Asks the print system (CUPS_SERVER, or the local scheduler) about the
    // destination that LPDEST, PRINTER, the user's lpoptions or the server
    // make the default, waiting at most `timeoutMs` for the connection.
    // Returns 1, or 0 with the reason in `error`.
    int (*describeDestination)(int timeoutMs, CaelomapDestination* destination, char* error,
                               std::size_t errorSize);
    // Draws the vector pages into a PDF (every page), an SVG or a PNG (the
    // first page; the PNG at `pixelsPerPoint`) that goes to `sink`. Returns
    // 1, or 0 with the reason in `error`.
    int (*writeVectorPages)(const CaelomapVectorPage* pages, int pageCount, int format,
                            double pixelsPerPoint, CaelomapPdfSink sink, void* closure, char* error,
                            std::size_t errorSize);
};

}  // extern "C"
