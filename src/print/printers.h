// The two printer ports: the system printer (a job through `lp`, run directly
// without a shell) and a file that the jobs are written to (--print-to).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "print/print_format.h"
#include "print/print_module_client.h"
#include "print/printer_port.h"

namespace caelomap {

// A transfer to the system printer that has not finished after this long is
// given up.
inline constexpr std::chrono::milliseconds kDefaultPrintTimeLimit{30000};

// What the status row says when a job did not reach the printer, when it
// could not be written to its file, and when a PDF was needed and the print
// module could not be loaded.
inline constexpr const char* kPrinterNotAvailable = "Printer not available";
inline constexpr const char* kCannotWritePrintFile = "Cannot write the print file";
inline constexpr const char* kPrintModuleMissing = "Cannot print: print module missing";

// Sends each job through `lp`, which honours the user's PRINTER and LPDEST
// settings, and waits for it, at most `timeLimit`. The PCL job goes as one
// raw job (`lp -o raw`); a PDF goes through plain `lp`, and the print system
// converts it for the printer. With Auto the print system is asked what the
// destination takes, within its deadline; when it cannot be asked, the job
// is PCL (said on `errors` when the print system did not answer in time).
// When the print module cannot be loaded only a PCL job asked for is sent;
// any other job fails and makes the run end with status 1. Each job's end is
// reported on `errors`: where lp put it, or why it did not get there with
// lp's own message.
class SystemPrinter : public PrinterPort {
public:
    explicit SystemPrinter(PrintFormat format = PrintFormat::Auto,
                           std::chrono::milliseconds timeLimit = kDefaultPrintTimeLimit,
                           std::ostream& errors = std::cerr)
        : format_(format), timeLimit_(timeLimit), errors_(errors) {}
    std::optional<DeliveryFailure> deliver(const PrintJob& job,
                                           const KeepAlive& keepAlive) override;
    void reportFailedJob(const std::string& reason) override;
    PaperSize pagePaper(const KeepAlive& keepAlive) override;
    // The page as a PDF through plain `lp`, whatever the format: the print
    // system converts it for the printer.
    std::optional<DeliveryFailure> deliverPage(const VectorPage& page,
                                               const KeepAlive& keepAlive) override;

private:
    // The PDF or PCL job to lp; nothing when lp took it, else its failure.
    std::optional<DeliveryFailure> send(const std::vector<std::uint8_t>& bytes,
                                        const std::vector<std::string>& options,
                                        const KeepAlive& keepAlive);
    // The job's bytes and the options lp is given for it.
    struct MadeJob {
        std::vector<std::uint8_t> bytes;
        const std::vector<std::string>* options = nullptr;
    };
    // The job in the form the destination takes; the failure when it
    // cannot be made.
    std::optional<MadeJob> make(const PrintJob& job, const KeepAlive& keepAlive,
                                std::optional<DeliveryFailure>& failure);
    std::optional<DeliveryFailure> fail(std::string statusText, const std::string& reason);

    PrintFormat format_;
    std::chrono::milliseconds timeLimit_;
    std::ostream& errors_;
    PrintModuleClient module_;
};

// Writes the jobs to a file, whole or not at all. PCL jobs are added after
// what the file holds, each with its form feed; a PDF file holds one page for
// each job of the run, all on the paper chosen at its first job. Vector
// pages go only to a PDF, and a file takes one kind of page in a run, not
// both: the pictures of P or the chart pages of C. A failure
// is reported on `errors` with the file's name and its reason, and makes the
// run's exit status 1.
class FilePrinter : public PrinterPort {
public:
    explicit FilePrinter(std::filesystem::path target, PrintFormat format = PrintFormat::Auto,
                         std::ostream& errors = std::cerr)
        : target_(std::move(target)), format_(format), errors_(errors) {}
    std::optional<DeliveryFailure> deliver(const PrintJob& job,
                                           const KeepAlive& keepAlive) override;
    void reportFailedJob(const std::string& reason) override;
    PaperSize pagePaper(const KeepAlive& keepAlive) override;
    std::optional<DeliveryFailure> deliverPage(const VectorPage& page,
                                               const KeepAlive& keepAlive) override;

private:
    std::optional<std::string> writePcl(const PrintJob& job);
    std::optional<std::string> writePdf(const PrintJob& job, const KeepAlive& keepAlive);
    std::optional<std::string> writeVectorPdf(const VectorPage& page, const KeepAlive& keepAlive);
    std::optional<DeliveryFailure> failedToWrite(const std::string& failure);

    std::filesystem::path target_;
    PrintFormat format_;
    std::ostream& errors_;
    std::vector<PdfPage> pages_;  // the PDF's pages so far
    std::vector<VectorPage> vectorPages_;
    std::optional<PaperSize> paper_;  // the PDF's paper, once chosen
    PrintModuleClient module_;
};

}  // namespace caelomap
