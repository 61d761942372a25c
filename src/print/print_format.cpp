/*
 * Settles the form of a job in two steps: a form asked for by name wins at once, and only Auto
 * looks further, at the destination's facts or at the file's suffix. The two choosing functions
 * therefore never return Auto, so a caller can act on their answer directly. No state is kept
 * between calls.
 */
#include "print/print_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/text/ascii_text.h"

namespace caelomap {

namespace {

// clang-format off
constexpr std::array<std::pair<std::string_view, PrintFormat>, 3> kFormatWords = {{
    {"auto", PrintFormat::Auto}, {"pcl", PrintFormat::Pcl}, {"pdf", PrintFormat::Pdf},
}};
// clang-format on

constexpr std::string_view kRawQueueModel = "Local Raw Printer";
// Must stay in lower case, as the listed types are lowered before they are compared with it.
constexpr std::string_view kPclType = "application/vnd.hp-pcl";
// The types every queue lists whatever its printer is: bytes passed as they
// come. A queue that lists nothing else is a raw one.
constexpr std::array<std::string_view, 2> kPassThroughTypes = {"application/octet-stream",
                                                               "application/vnd.cups-raw"};
constexpr std::string_view kPdfSuffix = ".pdf";

bool takesPcl(const DestinationFacts& facts) {
    return std::any_of(facts.documentFormats.begin(), facts.documentFormats.end(),
                       [](const std::string& type) { return asciiLowerCased(type) == kPclType; });
}

// The test for an empty list is needed because all_of is true for no elements: a destination that
// lists no types would otherwise count as raw and get PCL instead of PDF.
bool isRawQueue(const DestinationFacts& facts) {
    if (facts.makeAndModel == kRawQueueModel) return true;
    return !facts.documentFormats.empty() &&
           std::all_of(facts.documentFormats.begin(), facts.documentFormats.end(),
                       [](const std::string& type) {
                           const std::string lower = asciiLowerCased(type);
                           return std::find(kPassThroughTypes.begin(), kPassThroughTypes.end(),
                                            lower) != kPassThroughTypes.end();
                       });
}

}  // namespace

// The match is exact, so "PDF" gives nothing.
std::optional<PrintFormat> parsePrintFormat(std::string_view word) {
    for (const auto& [name, format] : kFormatWords)
        if (word == name) return format;
    return std::nullopt;
}

PrintFormat formatForDestination(PrintFormat asked, const std::optional<DestinationFacts>& facts) {
    if (asked != PrintFormat::Auto) return asked;
    if (!facts) return PrintFormat::Pcl;
    // PCL is preferred: a queue that lists both PCL and PDF gets PCL.
    return takesPcl(*facts) || isRawQueue(*facts) ? PrintFormat::Pcl : PrintFormat::Pdf;
}

PrintFormat formatForFile(PrintFormat asked, const std::filesystem::path& file) {
    if (asked != PrintFormat::Auto) return asked;
    // Only the last suffix counts: "chart.PDF" gives PDF, "chart.pdf.old" gives PCL. A file named
    // just ".pdf" has no extension for std::filesystem and gives PCL.
    return asciiLowerCased(file.extension().string()) == kPdfSuffix ? PrintFormat::Pdf
                                                                    : PrintFormat::Pcl;
}

}  // namespace caelomap
