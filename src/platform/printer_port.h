// Where a finished print job goes: the system printer through `lp`, or a file.
#pragma once

#include <filesystem>
#include <string>

namespace caelomap {

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Delivers the printer file's bytes unchanged, then one form feed, as one
    // job. Returns false, with a short reason, when the transfer failed.
    virtual bool deliver(const std::filesystem::path& printerFile, std::string& failure) = 0;
};

}  // namespace caelomap
