// The program's side of the print module: opens libcaelomap_print.so the
// first time a PDF is to be made or the print system is to be asked, and
// keeps it open for the life of the object.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/loadable_module.h"
#include "print/paper_layout.h"
#include "print/print_format.h"
#include "print/vector_page.h"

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

// What the print system was asked about the destination, and what it said.
struct DestinationAnswer {
    std::optional<DestinationDescription> destination;
    bool moduleMissing = false;  // the print module could not be loaded
    bool timedOut = false;       // the print system did not answer in time
    std::string failure;         // why there is no destination
};

// The print system is given this long for its whole answer: the connection
// and every request.
inline constexpr std::chrono::milliseconds kPrintSystemDeadline{5000};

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

    // The vector pages as a PDF (every page), an SVG or a PNG (the first
    // page, `pixelsPerPoint` pixels to the point); nothing, with the reason,
    // when the module cannot be opened or the file cannot be made.
    std::optional<std::vector<std::uint8_t>> drawVectorPages(std::span<const VectorPage> pages,
                                                             PageFileFormat format,
                                                             double pixelsPerPoint,
                                                             std::string& error);

    // Whether the module can be opened; the reason when not.
    bool available(std::string& error) { return table(error) != nullptr; }

    // The default destination, asked in a child process that is given
    // `deadline` for its answer; `keepAlive` runs while it is waited for,
    // and a closed window or a termination signal throws SessionEnded.
    DestinationAnswer describeDestination(
        const std::function<void()>& keepAlive,
        std::chrono::milliseconds deadline = kPrintSystemDeadline);

private:
    const CaelomapPrintModule* table(std::string& error);

    std::optional<LoadableModule> module_;
    const CaelomapPrintModule* table_ = nullptr;
};

}  // namespace caelomap
