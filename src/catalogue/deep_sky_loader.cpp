#include "catalogue/deep_sky_loader.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "catalogue/catalogue_loader.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/deep_sky_records.h"
#include "core/program.h"

namespace caelomap {
namespace {

// No file at the name, or a symbolic link that leads nowhere.
bool isMissing(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found;
}

std::ostream& notesOf(Program& p) { return p.notes != nullptr ? *p.notes : std::cerr; }

// The lines of the text, each without its line end and a carriage return
// before it; a last line without a line end counts too.
template <typename EachLine>
void forEachLine(std::string_view text, EachLine each) {
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        each(++number, line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

bool deepSkyShownByDefault(const Program& p) { return p.observer || p.skyMoment; }

void loadDeepSky(Program& p) {
    DeepSkyTable& table = p.deepSky;
    table.objects.clear();
    const std::filesystem::path file = p.catalogueDirectory / kDeepSkyFileName;
    if (isMissing(file)) {
        // Where the layer starts hidden a run is what it was before the
        // file existed, on standard error too.
        if (deepSkyShownByDefault(p)) {
            notesOf(p) << "caelomap: " << file.lexically_normal().string()
                       << ": File not found; the chart shows no deep-sky objects\n";
        }
        return;
    }
    std::string text;
    readCatalogueFile(file, text);
    forEachLine(text, [&](int number, std::string_view line) {
        if (std::optional<DeepSkyObject> object = parseDeepSkyRecord(line)) {
            table.objects.push_back(std::move(*object));
        } else {
            reportFormatError(p, kDeepSkyFileName, number);
        }
    });
}

}  // namespace caelomap
