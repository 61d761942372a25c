// The two printer ports. A PCL job is the printer file's bytes unchanged,
// then the form feed that ejects the page; a PDF is made from the picture.
#include "print/printers.h"

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/system/whole_file.h"
#include "print/pcl_raster.h"
#include "print/raw_file.h"
#include "print/spooler.h"

namespace caelomap {

namespace {

const std::vector<std::string> kRawJobOptions = {"-o", "raw"};
const std::vector<std::string> kConvertedJobOptions = {};

// The printer file followed by the form feed; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readPclJob(const std::filesystem::path& printerFile,
                                                    std::string& failure) {
    auto bytes = readAllBytes(printerFile.c_str());
    if (!bytes) {
        failure = "cannot read " + printerFile.string();
        return std::nullopt;
    }
    bytes->push_back(kFormFeed);
    return bytes;
}

PdfPage pageOf(const PrintJob& job) {
    return {std::vector<std::uint8_t>(job.picture.begin(), job.picture.end()), job.caption};
}

}  // namespace

std::optional<DeliveryFailure> SystemPrinter::deliver(const PrintJob& job,
                                                      const KeepAlive& keepAlive) {
    const auto failure = send(job, keepAlive);
    if (!failure) return std::nullopt;
    errors_ << "caelomap: " << *failure << '\n';
    errors_.flush();
    return DeliveryFailure{kPrinterNotAvailable, *failure};
}

std::optional<std::string> SystemPrinter::send(const PrintJob& job, const KeepAlive& keepAlive) {
    std::optional<DestinationDescription> destination;
    std::string failure;
    if (format_ != PrintFormat::Pcl) destination = module_.describeDestination(failure);
    const PrintFormat format = formatForDestination(
        format_, destination ? std::optional(destination->facts) : std::nullopt);

    std::optional<std::vector<std::uint8_t>> bytes;
    if (format == PrintFormat::Pdf) {
        const PdfPage page = pageOf(job);
        bytes = module_.makePdf({&page, 1}, layoutPage(paperForDestination(destination)), failure);
    } else {
        bytes = readPclJob(job.pclFile, failure);
    }
    if (!bytes) return failure;
    const auto& options = format == PrintFormat::Pdf ? kConvertedJobOptions : kRawJobOptions;
    return sendToSpooler(options, *bytes, timeLimit_, keepAlive);
}

std::optional<DeliveryFailure> FilePrinter::deliver(const PrintJob& job, const KeepAlive&) {
    const auto failure =
        formatForFile(format_, target_) == PrintFormat::Pdf ? writePdf(job) : writePcl(job);
    if (!failure) return std::nullopt;
    failed_ = true;
    errors_ << "caelomap: cannot write " << target_.string() << ": " << *failure << '\n';
    errors_.flush();
    return DeliveryFailure{kCannotWritePrintFile, *failure};
}

std::optional<std::string> FilePrinter::writePcl(const PrintJob& job) {
    std::string failure;
    const auto bytes = readPclJob(job.pclFile, failure);
    if (bytes && appendWholeFile(target_, *bytes, failure)) return std::nullopt;
    return failure;
}

std::optional<std::string> FilePrinter::writePdf(const PrintJob& job) {
    // The paper is chosen once, so that every page of the file has the same.
    if (!paper_) paper_ = module_.defaultPaper();
    pages_.push_back(pageOf(job));
    std::string failure;
    const auto pdf = module_.makePdf(pages_, layoutPage(*paper_), failure);
    if (pdf && writeWholeFile(target_, *pdf, failure)) return std::nullopt;
    pages_.pop_back();  // the file holds the pages before this one
    return failure;
}

}  // namespace caelomap
