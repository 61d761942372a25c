// Where a finished print job goes: the system printer through `lp`, or a file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "print/paper_layout.h"
#include "print/vector_page.h"

namespace caelomap {

// One job as the screen dump hands it over: the PCL raster job as read back
// from its printer file, and the same picture with a caption for a printer
// that takes a PDF instead.
struct PrintJob {
    std::span<const std::uint8_t> pclJob;   // the job's bytes, without the form feed
    std::span<const std::uint8_t> picture;  // rows of 80 bytes, a 1 bit prints black
    std::string caption;                    // UTF-8, printed under the picture of a PDF
};

// Called again and again while a job is on its way, so that the window goes
// on being drawn and can be closed; it throws SessionEnded when the window
// was closed.
using KeepAlive = std::function<void()>;

// Why a job was not delivered: the status row's message, and the reason.
struct DeliveryFailure {
    std::string statusText;
    std::string reason;
};

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Delivers the job as one job: for PCL the printer file's bytes unchanged,
    // then one form feed. Nothing when it was delivered. A termination
    // signal or a closed window while it waits throws SessionEnded.
    virtual std::optional<DeliveryFailure> deliver(const PrintJob& job,
                                                   const KeepAlive& keepAlive) = 0;
    // The paper a page for this printer is laid out on: the print system's
    // default medium, else the locale's (for a file: chosen once, at its
    // first job).
    virtual PaperSize pagePaper(const KeepAlive& keepAlive) = 0;
    // Delivers a vector page (the chart page) as a PDF. Nothing when it was
    // delivered.
    virtual std::optional<DeliveryFailure> deliverPage(const VectorPage& page,
                                                       const KeepAlive& keepAlive) = 0;
    // Whether a job could not be written to its output file, or could not
    // be made at all, which makes the run end with status 1.
    bool outputFailed() const { return outputFailed_; }
    void noteOutputFailed() { outputFailed_ = true; }
    // A job that failed before it reached the port (a temporary file that
    // could not be written): the reason is reported where the port reports
    // its own failures, and the run ends with status 1.
    virtual void reportFailedJob(const std::string& reason) {
        (void)reason;
        noteOutputFailed();
    }

private:
    bool outputFailed_ = false;
};

}  // namespace caelomap
