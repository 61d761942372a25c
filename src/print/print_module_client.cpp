#include "print/print_module_client.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/machine/screen_services.h"
#include "print/module/print_module_abi.h"

namespace caelomap {

namespace {

// A print server that does not answer at once is given this long.
constexpr int kPrintServerTimeoutMs = 2000;
constexpr std::size_t kErrorTextBound = 512;

using ModuleEntry = const CaelomapPrintModule* (*)();

int appendToBytes(void* closure, const unsigned char* bytes, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), bytes, bytes + length);
    return 1;
}

std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

CaelomapPdfLayout moduleLayout(const PageLayout& layout) {
    return {layout.paper.widthPt,  layout.paper.heightPt,  layout.imageX,
            layout.imageY,         layout.imageWidth,      layout.imageHeight,
            layout.captionCentreX, layout.captionBaseline, layout.captionFontSize,
            layout.captionMaxWidth};
}

}  // namespace

const CaelomapPrintModule* PrintModuleClient::table(std::string& error) {
    if (table_ != nullptr) return table_;
    module_ = LoadableModule::open(kCaelomapPrintModuleFile, error);
    if (!module_) return nullptr;
    const auto entry = reinterpret_cast<ModuleEntry>(module_->symbol(kCaelomapPrintModuleEntry));
    const CaelomapPrintModule* found = entry != nullptr ? entry() : nullptr;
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

std::optional<DestinationDescription> PrintModuleClient::describeDestination(std::string& error) {
    const CaelomapPrintModule* module = table(error);
    if (module == nullptr) return std::nullopt;
    // Large for the stack: the formats alone may run to kilobytes.
    const auto answer = std::make_unique<CaelomapDestination>();
    std::array<char, kErrorTextBound> reason{};
    if (module->describeDestination(kPrintServerTimeoutMs, answer.get(), reason.data(),
                                    reason.size()) == 0) {
        error = reason.data();
        return std::nullopt;
    }
    DestinationDescription description;
    description.name = answer->name;
    description.facts.makeAndModel = answer->makeAndModel;
    description.facts.documentFormats = splitAtCommas(answer->documentFormats);
    description.defaultMedia = answer->defaultMedia;
    return description;
}

std::string_view environmentPaperLocale() {
    return paperLocale(std::getenv("LC_ALL"), std::getenv("LC_PAPER"), std::getenv("LANG"));
}

PaperSize paperForDestination(const std::optional<DestinationDescription>& destination) {
    return choosePaper(destination ? destination->defaultMedia : "", environmentPaperLocale());
}

PaperSize PrintModuleClient::defaultPaper() {
    std::string ignored;
    return paperForDestination(describeDestination(ignored));
}

}  // namespace caelomap
