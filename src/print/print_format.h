// Which form a print job takes: the PCL raster job for printers that speak
// PCL (and for raw queues, which pass the bytes through), or a PDF of the
// same picture for every other printer, which the print system converts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caelomap {

enum class PrintFormat { Auto, Pcl, Pdf };

// "auto", "pcl" or "pdf"; nothing for any other word.
std::optional<PrintFormat> parsePrintFormat(std::string_view word);

// What the print system tells of a destination.
struct DestinationFacts {
    std::string makeAndModel;                  // "Local Raw Printer" for a raw queue
    std::vector<std::string> documentFormats;  // MIME types it accepts
};

// The format for the system printer: the one asked for, or with Auto the
// destination's own (PCL for one that takes PCL or is a raw queue, PDF for
// any other). A destination the print system could not describe gets PCL.
PrintFormat formatForDestination(PrintFormat asked, const std::optional<DestinationFacts>& facts);

// The format of a job written to a file: the one asked for, or with Auto
// PDF for a name ending in ".pdf" (in any case), PCL for any other.
PrintFormat formatForFile(PrintFormat asked, const std::filesystem::path& file);

}  // namespace caelomap
