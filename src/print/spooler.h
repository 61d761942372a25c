// One transfer to the system's `lp`: the job's bytes into its standard input,
// then a wait for it to finish, all within a time limit and without blocking
// the program: the keep-alive runs between the steps, so the window goes on
// being drawn and can be closed. `lp` runs directly, without a shell, in a
// process group of its own; whatever stops the transfer (the time limit, the
// window closed, SIGTERM) stops that group before the program goes on.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "print/printer_port.h"

namespace caelomap {

// Runs `lp` with `options`, gives it `job` and waits for it. Nothing when lp
// took the whole job and exited with status 0; else the reason. A closed
// window or SIGTERM ends the transfer by throwing SessionEnded.
std::optional<std::string> sendToSpooler(const std::vector<std::string>& options,
                                         std::span<const std::uint8_t> job,
                                         std::chrono::milliseconds timeLimit,
                                         const KeepAlive& keepAlive);

}  // namespace caelomap
