/*
 * Translates between the program's C++ types and the plain C structures of the loadable print
 * module. The calls that use the module first go through table(), which opens and checks it once
 * and then hands out the same function table. Pages are passed as pointers into the caller's data,
 * and finished files come back through a callback that fills a byte vector. The question about the
 * destination runs in a child process instead, whose answer returns as the raw bytes of one
 * structure and is then copied into strings.
 */
#include "print/print_module_client.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "platform/machine/screen_services.h"
#include "platform/system/child_process.h"
#include "print/module/print_module_abi.h"

namespace caelomap {

namespace {

constexpr std::size_t kErrorTextBound = 512;

// The module's answer as the child hands it over: whether it knows the
// destination, the destination and the reason when not.
struct ModuleAnswer {
    // The structure crosses from the child to the parent as raw bytes, so its members must hold
    // their values in place: a pointer or a std::string would refer to the child's memory.
    int known = 0;
    CaelomapDestination destination;
    std::array<char, kErrorTextBound> reason;
};

using ModuleEntry = const CaelomapPrintModule* (*)();

// The closure must be the byte vector given to the module beside this function. Bytes are added at
// the end, so a file may arrive in several pieces; 1 reports success.
int appendToBytes(void* closure, const unsigned char* bytes, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), bytes, bytes + length);
    return 1;
}

// Empty parts are dropped, so "a,,b" gives two entries and an empty text gives none. isRawQueue
// relies on the list being empty when no types were told.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

CaelomapPdfLayout moduleLayout(const PageLayout& layout) {
    // Filled by position: the order here must follow the field order of CaelomapPdfLayout.
    return {layout.paper.widthPt,  layout.paper.heightPt,  layout.imageX,
            layout.imageY,         layout.imageWidth,      layout.imageHeight,
            layout.captionCentreX, layout.captionBaseline, layout.captionFontSize,
            layout.captionMaxWidth};
}

int moduleFormat(PageFileFormat format) {
    switch (format) {
        case PageFileFormat::Pdf: return kCaelomapPagePdf;
        case PageFileFormat::Svg: return kCaelomapPageSvg;
        case PageFileFormat::Png: return kCaelomapPagePng;
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new format is not handled.
    return kCaelomapPagePdf;
}

// A vector page in the module's terms, pointing into the page it was made
// from, which must outlive it.
struct ModulePage {
    // Flat x, y pairs, one vector for each shape in page order; shapes[i] points into points[i]. A
    // copy of a ModulePage would still point into the original's numbers, so these objects are
    // built in place and not copied.
    std::vector<std::vector<double>> points;
    std::vector<CaelomapPageShape> shapes;

    explicit ModulePage(const VectorPage& page) {
        points.reserve(page.shapes.size());
        shapes.reserve(page.shapes.size());
        for (const PageShape& shape : page.shapes) {
            std::vector<double>& xy = points.emplace_back();
            xy.reserve(2 * shape.points.size());
            for (const PagePoint& point : shape.points) {
                xy.push_back(point.x);
                xy.push_back(point.y);
            }
            // The address is taken after the last push_back, since growth of xy could move the
            // numbers. The count is in points, not doubles: a triangle gives 6 doubles and the
            // count 3. The kind and the anchor cross as plain integers, so their enumerators must
            // keep the values the module uses.
            shapes.push_back({static_cast<int>(shape.kind), xy.data(),
                              static_cast<int>(shape.points.size()), shape.radius, shape.lineWidth,
                              shape.fill, shape.stroke, shape.dashed ? 1 : 0, shape.closed ? 1 : 0,
                              shape.text.c_str(), shape.fontSize, static_cast<int>(shape.anchor),
                              shape.italic ? 1 : 0, shape.bold ? 1 : 0, shape.textWidth});
        }
    }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> PrintModuleClient::drawVectorPages(
    std::span<const VectorPage> pages, PageFileFormat format, double pixelsPerPoint,
    std::string& error) {
    const CaelomapPrintModule* module = table(error);
    if (module == nullptr) return std::nullopt;
    // Holds what `described` points to, so it must live until writeVectorPages returns. The texts
    // are not copied even here; they stay in the caller's pages.
    std::vector<ModulePage> converted;
    converted.reserve(pages.size());
    std::vector<CaelomapVectorPage> described;
    for (const VectorPage& page : pages) {
        const ModulePage& shapes = converted.emplace_back(page);
        described.push_back({page.widthPt, page.heightPt, shapes.shapes.data(),
                             static_cast<int>(shapes.shapes.size())});
    }
    std::vector<std::uint8_t> bytes;
    // Zeroed, so the message still ends properly when the module fails without giving a reason.
    std::array<char, kErrorTextBound> reason{};
    if (module->writeVectorPages(described.data(), static_cast<int>(described.size()),
                                 moduleFormat(format), pixelsPerPoint, appendToBytes, &bytes,
                                 reason.data(), reason.size()) == 0) {
        error = std::string("cannot draw the page: ") + reason.data();
        return std::nullopt;
    }
    return bytes;
}

// Returns the checked function table, or null with the reason in `error`. Only success is
// remembered: after a failure table_ stays null and the next call tries to open the module again.
// The table belongs to the library, so module_ must stay open as long as table_ is used.
const CaelomapPrintModule* PrintModuleClient::table(std::string& error) {
    if (table_ != nullptr) return table_;
    module_ = LoadableModule::open(kCaelomapPrintModuleFile, error);
    if (!module_) return nullptr;
    const auto entry = reinterpret_cast<ModuleEntry>(module_->symbol(kCaelomapPrintModuleEntry));
    const CaelomapPrintModule* found = entry != nullptr ? entry() : nullptr;
    // The version is compared before other members are used, because a table of another version
    // may be laid out differently. A missing entry symbol ends here too, as `found` is then null.
    if (found == nullptr || found->abiVersion != kCaelomapPrintModuleAbi) {
        error = std::string(kCaelomapPrintModuleFile) + " is not this program's print module";
        module_.reset();
        return nullptr;
    }
    table_ = found;
    return table_;
}

std::optional<std::vector<std::uint8_t>> PrintModuleClient::makePdf(std::span<const PdfPage> pages,
                                                                    const PageLayout& layout,
                                                                    std::string& error) {
    const CaelomapPrintModule* module = table(error);
    if (module == nullptr) return std::nullopt;
    std::vector<CaelomapPdfPage> described;
    described.reserve(pages.size());
    // No picture length is passed, so each picture must hold at least kScreenHeight rows of
    // kPlaneBytesPerRow bytes. The pictures and captions stay in `pages`, which must outlive the
    // call.
    for (const PdfPage& page : pages)
        described.push_back({page.picture.data(), kScreenWidth, kScreenHeight, kPlaneBytesPerRow,
                             page.caption.c_str()});
    const CaelomapPdfLayout where = moduleLayout(layout);
    std::vector<std::uint8_t> pdf;
    std::array<char, kErrorTextBound> reason{};
    if (module->writePdf(described.data(), static_cast<int>(described.size()), &where,
                         appendToBytes, &pdf, reason.data(), reason.size()) == 0) {
        error = std::string("cannot make the PDF: ") + reason.data();
        return std::nullopt;
    }
    return pdf;
}

DestinationAnswer PrintModuleClient::describeDestination(const std::function<void()>& keepAlive,
                                                         std::chrono::milliseconds deadline) {
    DestinationAnswer result;
    // Opened before the child is started, so that a module that cannot be loaded is told apart
    // from a print system that does not answer, and the parent keeps the table for a later PDF.
    const CaelomapPrintModule* module = table(result.failure);
    if (module == nullptr) {
        result.moduleMissing = true;
        return result;
    }
    const auto timeoutMs = static_cast<int>(deadline.count());
    const auto ask = [module, timeoutMs] {
        // Large for the stack: the formats alone may run to kilobytes.
        const auto answer = std::make_unique<ModuleAnswer>();
        // make_unique has zeroed the structure, so texts the module leaves unset arrive empty.
        answer->known = module->describeDestination(timeoutMs, &answer->destination,
                                                    answer->reason.data(), answer->reason.size());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(answer.get());
        return std::vector<std::uint8_t>(bytes, bytes + sizeof(ModuleAnswer));
    };
    const ChildAnswer asked = answerFromChild(ask, deadline, keepAlive);
    // The size must match exactly before the bytes are copied over a ModuleAnswer; a partial
    // answer is treated as none.
    if (!asked.bytes || asked.bytes->size() != sizeof(ModuleAnswer)) {
        result.timedOut = asked.timedOut;
        result.failure = "the print system gave no answer: " +
                         (asked.failure.empty() ? std::string("a short answer") : asked.failure);
        return result;
    }
    const auto answer = std::make_unique<ModuleAnswer>();
    std::memcpy(answer.get(), asked.bytes->data(), sizeof(ModuleAnswer));
    // Ends the text whatever the child sent, since it is read as a C string below.
    answer->reason.back() = '\0';
    // Both moduleMissing and timedOut stay false here: the module did answer, but had no
    // destination to name.
    if (answer->known == 0) {
        result.failure = answer->reason.data();
        return result;
    }
    const CaelomapDestination& found = answer->destination;
    DestinationDescription description;
    // strnlen keeps the read inside the fixed array even when the text fills it without a
    // terminator; the fields below are read in the same way.
    description.name = std::string(found.name, strnlen(found.name, sizeof found.name));
    description.facts.makeAndModel =
        std::string(found.makeAndModel, strnlen(found.makeAndModel, sizeof found.makeAndModel));
    description.facts.documentFormats = splitAtCommas(std::string(
        found.documentFormats, strnlen(found.documentFormats, sizeof found.documentFormats)));
    description.defaultMedia =
        std::string(found.defaultMedia, strnlen(found.defaultMedia, sizeof found.defaultMedia));
    result.destination = std::move(description);
    return result;
}

std::string_view environmentPaperLocale() {
    // getenv gives null for an unset variable, so paperLocale must accept null pointers.
    return paperLocale(std::getenv("LC_ALL"), std::getenv("LC_PAPER"), std::getenv("LANG"));
}

PaperSize paperForDestination(const std::optional<DestinationDescription>& destination) {
    // An absent destination is passed as an empty medium, the same as a destination that has no
    // default.
    return choosePaper(destination ? destination->defaultMedia : "", environmentPaperLocale());
}

}  // namespace caelomap
