// One transfer to the system's `lp`: the job's bytes into its standard input,
// then a wait for it to finish, all within a time limit and without blocking
// the program: the keep-alive runs between the steps, so the window goes on
// being drawn and can be closed. `lp` runs directly, without a shell, in a
// process group of its own; whatever stops the transfer (the time limit, the
// window closed, SIGTERM and its kin) stops that group before the program
// goes on. What lp says on its standard output and standard error is kept.
// Any kind of job (a PCL raster job, a PDF) goes the same way.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "print/printer_port.h"

namespace caelomap {

// How a transfer ended.
struct SpoolerOutcome {
    bool delivered = false;  // lp took the whole job and exited with status 0
    std::string reason;      // why not: the exit status, the time limit, ...
    std::string lpMessage;   // the first line lp wrote on its standard error
    std::string lpAnswer;    // what lp wrote on its standard output
};

// Runs `lp` with `options`, gives it `job` and waits for it. A closed window
// or a termination signal ends the transfer by throwing SessionEnded.
SpoolerOutcome sendToSpooler(const std::vector<std::string>& options,
                             std::span<const std::uint8_t> job, std::chrono::milliseconds timeLimit,
                             const KeepAlive& keepAlive);

// Where lp's answer says the job went: the queue and the job number of
// "request id is caeloipp-42 (1 file(s))"; nothing for any other answer.
struct SpoolerReceipt {
    std::string queue;
    std::string job;
};
std::optional<SpoolerReceipt> receiptOf(std::string_view lpAnswer);

// lp's message as a short reason: "lp: " and a final full stop left out,
// the first letter in lower case, cut to `width` characters at most.
std::string shortReason(std::string_view lpMessage, std::size_t width);

}  // namespace caelomap
