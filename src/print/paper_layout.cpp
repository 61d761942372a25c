/*
 * Turns a medium name or a locale into a paper size, and a paper size into the places of picture
 * and caption. choosePaper tries the medium name first and falls back on the locale, so it always
 * yields a size. layoutPage then works from that size alone. The functions share no state and read
 * no environment themselves: the caller passes the settings in.
 */
#include "print/paper_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "platform/text/ascii_text.h"

namespace caelomap {

namespace {

constexpr double kMarginPt = 0.5 * kPointsPerInch;
constexpr double kCaptionFontPt = 9.0;
constexpr double kCaptionGapPt = 14.0;  // from the picture's lower edge to the baseline

// Territories (the part of a locale name after "_") whose paper is Letter.
constexpr std::array<std::string_view, 12> kLetterTerritories = {
    "US", "CA", "MX", "CL", "CO", "CR", "GT", "PA", "PH", "PR", "SV", "VE"};

// The whole text must be one positive number, so "8.5" passes while "8.5 " and "0" fail.
// std::from_chars takes the point as decimal sign in any locale.
bool parseLength(std::string_view text, double& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value > 0;
}

// "210x297mm" or "8.5x11in".
std::optional<PaperSize> paperFromDimensions(std::string_view dimensions) {
    // "210x297mm" comes to about 595.3 by 841.9 points, "8.5x11in" to 612 by 792.
    double pointsPerUnit = 0;
    if (dimensions.ends_with("mm"))
        pointsPerUnit = kPointsPerInch / kMillimetresPerInch;
    else if (dimensions.ends_with("in"))
        pointsPerUnit = kPointsPerInch;
    else
        return std::nullopt;
    dimensions.remove_suffix(2);
    const std::size_t times = dimensions.find('x');
    if (times == std::string_view::npos) return std::nullopt;
    double width = 0;
    double height = 0;
    if (!parseLength(dimensions.substr(0, times), width) ||
        !parseLength(dimensions.substr(times + 1), height))
        return std::nullopt;
    return PaperSize{width * pointsPerUnit, height * pointsPerUnit};
}

}  // namespace

std::optional<PaperSize> paperFromMediaName(std::string_view name) {
    if (equalIgnoringAsciiCase(name, "A4")) return kA4Paper;
    if (equalIgnoringAsciiCase(name, "Letter")) return kLetterPaper;
    // "na_letter_8.5x11in" leaves "8.5x11in"; the plain names were compared first because they
    // have no underscore.
    const std::size_t lastPart = name.rfind('_');
    if (lastPart == std::string_view::npos) return std::nullopt;
    return paperFromDimensions(name.substr(lastPart + 1));
}

// The result points into the caller's string, so that must live as long as the view is used.
std::string_view paperLocale(const char* lcAll, const char* lcPaper, const char* lang) {
    for (const char* setting : {lcAll, lcPaper, lang})
        if (setting != nullptr && *setting != '\0') return setting;
    return {};
}

PaperSize paperForLocale(std::string_view locale) {
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return kA4Paper;
    std::string_view territory = locale.substr(underscore + 1);
    // "en_US.UTF-8" and "en_US@euro" both leave "US". The comparison is case-sensitive, and a
    // locale such as "C" has already gone to A4.
    territory = territory.substr(0, territory.find_first_of(".@"));
    const bool letter = std::find(kLetterTerritories.begin(), kLetterTerritories.end(),
                                  territory) != kLetterTerritories.end();
    return letter ? kLetterPaper : kA4Paper;
}

PaperSize choosePaper(std::string_view defaultMedia, std::string_view locale) {
    if (const auto paper = paperFromMediaName(defaultMedia)) return *paper;
    return paperForLocale(locale);
}

PageLayout layoutPage(PaperSize paper) {
    PageLayout layout;
    layout.paper = paper;
    // The floor of 1 point keeps the picture's size positive on paper smaller than its margins.
    const double roomWidth = std::max(paper.widthPt - 2 * kMarginPt, 1.0);
    // The caption's line is kept free below the picture.
    const double roomHeight = std::max(paper.heightPt - 2 * kMarginPt - 2 * kCaptionGapPt, 1.0);
    // The tighter of the two limits decides. Letter has room for 540 by 692 points, so the width
    // rules and the picture is 540 by 405.
    layout.imageWidth =
        std::min(roomWidth, roomHeight * kMonitorAspectWidth / kMonitorAspectHeight);
    layout.imageHeight = layout.imageWidth * kMonitorAspectHeight / kMonitorAspectWidth;
    layout.imageX = (paper.widthPt - layout.imageWidth) / 2;
    layout.imageY = (paper.heightPt - layout.imageHeight) / 2;
    layout.captionCentreX = paper.widthPt / 2;
    // On Letter the picture starts at 193.5 and the baseline falls at 612.5. Because the picture
    // is centred, the caption gap was taken off the height twice; when height is the limit, the
    // baseline lands exactly on the bottom margin.
    layout.captionBaseline = layout.imageY + layout.imageHeight + kCaptionGapPt;
    layout.captionFontSize = kCaptionFontPt;
    layout.captionMaxWidth = layout.imageWidth;
    return layout;
}

}  // namespace caelomap
