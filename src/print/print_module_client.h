// The program's side of the print module: opens libcaelomap_print.so the
// first time a PDF is to be made or the print system is to be asked, and
// keeps it open for the life of the object.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/loadable_module.h"
#include "print/paper_layout.h"
#include "print/print_format.h"

struct CaelomapPrintModule;

namespace caelomap {

// One printed page: the picture's rows of 80 bytes (a 1 bit is black) and
// its caption.
struct PdfPage {
    std::vector<std::uint8_t> picture;
    std::string caption;
};

// The destination `lp` would print on, as the print system describes it.
struct DestinationDescription {
    std::string name;
    DestinationFacts facts;
    std::string defaultMedia;  // "" when it has none
};

// The locale that decides the paper, from this process's environment.
std::string_view environmentPaperLocale();

// The paper to lay a PDF out on: the destination's default medium when it
// names one, else the locale's (also when there is no destination).
PaperSize paperForDestination(const std::optional<DestinationDescription>& destination);

class PrintModuleClient {
public:
    // The PDF of the pages on the given page layout; nothing, with the
    // reason, when the module cannot be opened or the PDF cannot be made.
    std::optional<std::vector<std::uint8_t>> makePdf(std::span<const PdfPage> pages,
                                                     const PageLayout& layout, std::string& error);

    // The default destination; nothing, with the reason, when the module
    // cannot be opened or the print system cannot be asked.
    std::optional<DestinationDescription> describeDestination(std::string& error);

    // The paper for the default destination, as paperForDestination chooses.
    PaperSize defaultPaper();

private:
    const CaelomapPrintModule* table(std::string& error);

    std::optional<LoadableModule> module_;
    const CaelomapPrintModule* table_ = nullptr;
};

}  // namespace caelomap
