// The two printer ports: the system printer (a raw job through `lp`, run
// directly without a shell) and a file that each job is appended to.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "platform/printer_port.h"

namespace caelomap {

// Sends each job as one raw job through `lp -o raw`, which honours the
// user's PRINTER and LPDEST settings, and waits for it.
class SystemPrinter : public PrinterPort {
public:
    bool deliver(const std::filesystem::path& printerFile, std::string& failure) override;
};

// Appends each job's bytes, then its form feed, to a file (--print-to).
class FilePrinter : public PrinterPort {
public:
    explicit FilePrinter(std::filesystem::path target) : target_(std::move(target)) {}
    bool deliver(const std::filesystem::path& printerFile, std::string& failure) override;

private:
    std::filesystem::path target_;
};

}  // namespace caelomap
