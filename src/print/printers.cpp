// The two printer ports. A PCL job is the printer file's bytes unchanged,
// then the form feed that ejects the page; a PDF is made from the picture.
#include "print/printers.h"

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/system/child_process.h"
#include "platform/system/whole_file.h"
#include "print/pcl_raster.h"
#include "print/spooler.h"

namespace caelomap {

namespace {

// MadeJob carries a pointer to one of these two lists, so they must live for the whole run rather
// than inside a function.
const std::vector<std::string> kRawJobOptions = {"-o", "raw"};
const std::vector<std::string> kConvertedJobOptions = {};
constexpr const char* kChartPageOnlyPdf = "a chart page is written only to a PDF file";
constexpr const char* kHoldsChartPages = "the file holds this run's chart pages";
constexpr const char* kHoldsScreenPictures = "the file holds this run's printed screens";

// The room the status row leaves for lp's reason after the message.
constexpr std::size_t kStatusRowWidth = 62;
constexpr std::string_view kReasonSeparator = ": ";

std::vector<std::uint8_t> pclJobOf(const PrintJob& job) {
    std::vector<std::uint8_t> bytes(job.pclJob.begin(), job.pclJob.end());
    bytes.push_back(kFormFeed);
    return bytes;
}

// Copies the picture because the job only views its caller's bytes, while FilePrinter keeps its
// pages for the PDFs of later jobs.
PdfPage pageOf(const PrintJob& job) {
    return {std::vector<std::uint8_t>(job.picture.begin(), job.picture.end()), job.caption};
}

// "Printer not available: queue rejecting jobs", as much of lp's reason as
// the status row has room for.
std::string notAvailableText(const std::string& lpMessage) {
    std::string text = kPrinterNotAvailable;
    // With the present message this is 62 - 21 - 2 = 39 characters. The arithmetic is unsigned, so
    // the message and the separator together must not exceed the row width, or the room would wrap
    // to a huge number.
    const std::size_t room = kStatusRowWidth - text.size() - kReasonSeparator.size();
    const std::string reason = shortReason(lpMessage, room);
    if (!reason.empty()) text += std::string(kReasonSeparator) + reason;
    return text;
}

// "Printed to caeloipp, job 42", when lp's answer names the job.
std::optional<std::string> receiptText(const SpoolerOutcome& sent) {
    // An answer that names no job gives nothing; send() then counts the job as delivered but
    // reports no receipt.
    const auto receipt = receiptOf(sent.lpAnswer);
    if (!receipt) return std::nullopt;
    return "Printed to " + receipt->queue + ", job " + receipt->job;
}

void reportOn(std::ostream& errors, const std::string& reason) {
    errors << "caelomap: " << reason << '\n';
    // The stream may be a buffered one given by the caller, so the line is pushed out at once.
    errors.flush();
}

}  // namespace

void SystemPrinter::reportFailedJob(const std::string& reason) {
    reportOn(errors_, reason);
    noteOutputFailed();
}

void FilePrinter::reportFailedJob(const std::string& reason) {
    reportOn(errors_, reason);
    noteOutputFailed();
}

// Reports the full reason and builds the failure, but leaves the exit status alone. A caller whose
// failure must end the run with status 1 calls noteOutputFailed() itself, as the missing module
// does; a job that lp refuses does not.
std::optional<DeliveryFailure> SystemPrinter::fail(std::string statusText,
                                                   const std::string& reason) {
    reportOn(errors_, reason);
    return DeliveryFailure{std::move(statusText), reason};
}

// Either returns the job or sets `failure`, so deliver() can pass the failure on unchanged. PCL
// asked for by name returns before the print module is touched and therefore works without it.
std::optional<SystemPrinter::MadeJob> SystemPrinter::make(const PrintJob& job,
                                                          const KeepAlive& keepAlive,
                                                          std::optional<DeliveryFailure>& failure) {
    if (format_ == PrintFormat::Pcl) return MadeJob{pclJobOf(job), &kRawJobOptions};
    // Asked even when PDF was requested by name, because the destination's default medium also
    // decides the paper.
    const DestinationAnswer asked = module_.describeDestination(keepAlive);
    if (asked.moduleMissing) {
        // A job that may need a PDF is not sent as PCL on a guess.
        noteOutputFailed();
        failure = fail(kPrintModuleMissing, "cannot print: print module missing: " + asked.failure);
        return std::nullopt;
    }
    if (asked.timedOut)
        errors_ << "caelomap: " << asked.failure << "; the job goes on without its answer\n";
    // Without a destination the facts are empty, so Auto falls back to PCL after a timeout, while
    // a PDF asked for by name stays a PDF on the locale's paper.
    const PrintFormat format = formatForDestination(
        format_, asked.destination ? std::optional(asked.destination->facts) : std::nullopt);
    if (format == PrintFormat::Pcl) return MadeJob{pclJobOf(job), &kRawJobOptions};
    const PdfPage page = pageOf(job);
    std::string reason;
    // The span covers the single local page without a copy; the page must live until makePdf
    // returns.
    auto pdf =
        module_.makePdf({&page, 1}, layoutPage(paperForDestination(asked.destination)), reason);
    if (!pdf) {
        failure = fail(kPrinterNotAvailable, reason);
        return std::nullopt;
    }
    return MadeJob{std::move(*pdf), &kConvertedJobOptions};
}

std::optional<DeliveryFailure> SystemPrinter::deliver(const PrintJob& job,
                                                      const KeepAlive& keepAlive) {
    std::optional<DeliveryFailure> failure;
    const auto made = make(job, keepAlive, failure);
    if (!made) return failure;
    return send(made->bytes, *made->options, keepAlive);
}

PaperSize SystemPrinter::pagePaper(const KeepAlive& keepAlive) {
    // Asks again at each call, unlike FilePrinter, so a changed default printer is noticed. A
    // missing module or a timeout is not reported here and leads to the locale's paper.
    return paperForDestination(module_.describeDestination(keepAlive).destination);
}

std::optional<DeliveryFailure> SystemPrinter::deliverPage(const VectorPage& page,
                                                          const KeepAlive& keepAlive) {
    std::string reason;
    // Checked apart from the drawing because drawVectorPages returns nothing in both cases, and
    // only a missing module gets its own status text and sets the exit status.
    if (!module_.available(reason)) {
        noteOutputFailed();
        return fail(kPrintModuleMissing, "cannot print: print module missing: " + reason);
    }
    const auto pdf = module_.drawVectorPages({&page, 1}, PageFileFormat::Pdf, 1, reason);
    if (!pdf) return fail(kPrinterNotAvailable, reason);
    return send(*pdf, kConvertedJobOptions, keepAlive);
}

// Waits for lp within timeLimit_. On success the receipt, when there is one, goes to the error
// stream.
std::optional<DeliveryFailure> SystemPrinter::send(const std::vector<std::uint8_t>& bytes,
                                                   const std::vector<std::string>& options,
                                                   const KeepAlive& keepAlive) {
    const SpoolerOutcome sent = sendToSpooler(options, bytes, timeLimit_, keepAlive);
    if (sent.delivered) {
        if (const auto receipt = receiptText(sent)) reportOn(errors_, *receipt);
        return std::nullopt;
    }
    // The error stream gets lp's message in full, while the status row gets the shortened form
    // from notAvailableText.
    std::string reason = sent.reason;
    if (!sent.lpMessage.empty()) reason += std::string(kReasonSeparator) + sent.lpMessage;
    return fail(notAvailableText(sent.lpMessage), reason);
}

std::optional<DeliveryFailure> FilePrinter::deliver(const PrintJob& job,
                                                    const KeepAlive& keepAlive) {
    // Both writers return the reason for a failure, so an empty result means that the file was
    // written.
    const auto failure = formatForFile(format_, target_) == PrintFormat::Pdf
                             ? writePdf(job, keepAlive)
                             : writePcl(job);
    if (!failure) return std::nullopt;
    return failedToWrite(*failure);
}

std::optional<DeliveryFailure> FilePrinter::deliverPage(const VectorPage& page,
                                                        const KeepAlive& keepAlive) {
    const auto failure = writeVectorPdf(page, keepAlive);
    if (!failure) return std::nullopt;
    return failedToWrite(*failure);
}

// Unlike SystemPrinter::fail, this marks the run as failed each time, since the file is the run's
// output.
std::optional<DeliveryFailure> FilePrinter::failedToWrite(const std::string& failure) {
    noteOutputFailed();
    errors_ << "caelomap: cannot write " << target_.string() << ": " << failure << '\n';
    errors_.flush();
    return DeliveryFailure{kCannotWritePrintFile, failure};
}

// The paper is chosen once, so that every page of the file has the same.
PaperSize FilePrinter::pagePaper(const KeepAlive& keepAlive) {
    if (!paper_) {
        const DestinationAnswer asked = module_.describeDestination(keepAlive);
        if (asked.timedOut)
            errors_ << "caelomap: " << asked.failure << "; the paper is the locale's\n";
        // Stored even when the print system gave no answer, so later pages neither wait for it
        // again nor change paper. If the wait throws, paper_ stays unset.
        paper_ = paperForDestination(asked.destination);
    }
    return *paper_;
}

std::optional<std::string> FilePrinter::writePcl(const PrintJob& job) {
    std::string failure;
    // PCL jobs simply follow one another in the file, so no earlier job needs to be kept in
    // memory.
    if (appendWholeFile(target_, pclJobOf(job), failure)) return std::nullopt;
    return failure;
}

// A PDF cannot grow by appending, so the whole file is made again from pages_ for each job: the
// third job writes a PDF of three pages over the one of two.
std::optional<std::string> FilePrinter::writePdf(const PrintJob& job, const KeepAlive& keepAlive) {
    // Together with the matching test in writeVectorPdf this keeps pages_ and vectorPages_ from
    // both holding pages; otherwise one kind would overwrite the other's file.
    if (!vectorPages_.empty()) return std::string(kHoldsChartPages);
    // Comes before the page is added because the wait can throw SessionEnded, and pages_ must then
    // still match the file.
    const PaperSize paper = pagePaper(keepAlive);
    pages_.push_back(pageOf(job));
    std::string failure;
    const auto pdf = module_.makePdf(pages_, layoutPage(paper), failure);
    // Writing is tried only when the PDF was made, so `failure` holds the reason of the step that
    // failed.
    if (pdf && writeWholeFile(target_, *pdf, failure)) return std::nullopt;
    pages_.pop_back();  // the file holds the pages before this one
    return failure;
}

// KeepAlive goes unused, as a vector page carries its own size and the print system need not be
// asked for the paper.
std::optional<std::string> FilePrinter::writeVectorPdf(const VectorPage& page, const KeepAlive&) {
    // With Auto the name decides: "chart.prn" means PCL, so the page is refused before anything is
    // stored.
    if (formatForFile(format_, target_) != PrintFormat::Pdf) return std::string(kChartPageOnlyPdf);
    if (!pages_.empty()) return std::string(kHoldsScreenPictures);
    vectorPages_.push_back(page);
    std::string failure;
    // Draws the stored pages again from the first, as writePdf does, so the file is replaced as a
    // whole.
    const auto pdf = module_.drawVectorPages(vectorPages_, PageFileFormat::Pdf, 1, failure);
    if (pdf && writeWholeFile(target_, *pdf, failure)) return std::nullopt;
    vectorPages_.pop_back();  // the file holds the pages before this one
    return failure;
}

}  // namespace caelomap
