// The table of entry points of the print module (libcaelomap_print.so), the
// only code of the program that uses cairo and libcups. The program opens the
// module when a print job first needs it, so a run that never prints a PDF
// or asks the print system anything never loads either library. Plain C types
// only: the module and the program meet at this table and nowhere else.
#pragma once

#include <cstddef>

extern "C" {

// Raised whenever the table changes shape.
inline constexpr int kCaelomapPrintModuleAbi = 1;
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
};

}  // extern "C"
