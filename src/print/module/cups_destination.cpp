// The print system's view of the default destination, through libcups: its
// make and model, the document formats it accepts and its default medium.
#include <string>

#include <cups/cups.h>

#include "print/module/print_module_abi.h"
#include "print/module/print_module_parts.h"

namespace caelomap::print_module {

namespace {

// All values of an attribute, separated by commas.
std::string joinedValues(ipp_attribute_t* attribute) {
    std::string values;
    const int count = attribute != nullptr ? ippGetCount(attribute) : 0;
    for (int i = 0; i < count; ++i) {
        const char* value = ippGetString(attribute, i, nullptr);
        if (value == nullptr) continue;
        if (!values.empty()) values += ',';
        values += value;
    }
    return values;
}

// The connection, the destination and its details, released together.
class DestinationQuery {
public:
    explicit DestinationQuery(int timeoutMs)
        : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             timeoutMs, nullptr)) {
        // Every request on the connection is given as long as the
        // connection was; with no callback a request that waits longer fails.
        if (http_ != nullptr) httpSetTimeout(http_, timeoutMs / 1000.0, nullptr, nullptr);
        if (http_ != nullptr) dest_ = cupsGetNamedDest(http_, nullptr, nullptr);
        if (dest_ != nullptr) info_ = cupsCopyDestInfo(http_, dest_);
    }
    ~DestinationQuery() {
        if (info_ != nullptr) cupsFreeDestInfo(info_);
        if (dest_ != nullptr) cupsFreeDests(1, dest_);
        if (http_ != nullptr) httpClose(http_);
    }
    DestinationQuery(const DestinationQuery&) = delete;
    DestinationQuery& operator=(const DestinationQuery&) = delete;

    // Nothing when the destination is known; else why not.
    std::string failure() const {
        if (http_ == nullptr) return std::string("cannot reach the print server ") + cupsServer();
        if (dest_ == nullptr) return std::string("no destination: ") + cupsLastErrorString();
        if (info_ == nullptr) return std::string("no details of ") + dest_->name;
        return {};
    }

    void describe(CaelomapDestination& out) const {
        copyText(out.name, sizeof out.name, dest_->name);
        const char* model =
            cupsGetOption("printer-make-and-model", dest_->num_options, dest_->options);
        copyText(out.makeAndModel, sizeof out.makeAndModel, model != nullptr ? model : "");
        copyText(out.documentFormats, sizeof out.documentFormats,
                 joinedValues(cupsFindDestSupported(http_, dest_, info_, "document-format")));
        copyText(out.defaultMedia, sizeof out.defaultMedia,
                 joinedValues(cupsFindDestDefault(http_, dest_, info_, "media")));
    }

private:
    http_t* http_ = nullptr;
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};

}  // namespace

int describeDestination(int timeoutMs, CaelomapDestination* destination, char* error,
                        std::size_t errorSize) {
    const DestinationQuery query(timeoutMs);
    if (const std::string failure = query.failure(); !failure.empty()) {
        copyText(error, errorSize, failure);
        return 0;
    }
    query.describe(*destination);
    return 1;
}

}  // namespace caelomap::print_module
