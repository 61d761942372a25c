/*
 * Assembles the caption as one UTF-8 string, part by part from left to right, with a separator put
 * in front of the parts after the first. A working copy of the chart state first takes over the
 * plotted centre and width, so the shared text functions format the plotted field and the caller's
 * state stays as it was. Texts in the display's character set are converted to UTF-8 before they
 * are joined; optional parts bring their own separator.
 */
#include "print/print_caption.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "core/chart_state.h"
#include "furniture/status_line.h"
#include "platform/machine/cp437_font.h"
#include "platform/machine/screen_services.h"
#include "platform/text/ascii_text.h"

namespace caelomap {

namespace {

// Joined as it stands: utf8FromDisplayText takes one byte for one character and would split the
// dot.
constexpr std::string_view kSeparator = " \u00B7 ";
constexpr double kMagnitudeCodesPerMagnitude = 10.0;
constexpr std::size_t kTimeTextBound = 64;

std::string trimmed(std::string_view text) { return std::string(trimmedSpaces(text)); }

std::string utf8FromDisplayText(std::string_view text) {
    std::string utf8;
    // The cast matters where char is signed: byte 0xF8 would otherwise reach the lookup as -8.
    for (const char c : text) utf8 += cp437ToUtf8(static_cast<unsigned char>(c));
    return utf8;
}

std::string magnitudeLimitText(const ChartState& s) {
    std::array<char, 16> text{};
    // The code counts tenths of a magnitude, so 65 gives "6.5"; the divisor is a double, which
    // keeps the tenth.
    std::snprintf(text.data(), text.size(), "%.1f", s.magLimitCode / kMagnitudeCodesPerMagnitude);
    return text.data();
}

std::string slotConstellations(const ChartState& s) {
    std::string names;
    for (int k = 1; k <= kColourSlotBound; ++k) {
        const std::string name = trimmed(s.colourSlotConst[k]);
        // Blank slots are dropped before the space is added: "UMA", "", "ORI" gives "UMA ORI",
        // without a double space.
        if (name.empty()) continue;
        if (!names.empty()) names += ' ';
        names += name;
    }
    return names;
}

std::string printingTime(const std::tm& printedAt) {
    std::array<char, kTimeTextBound> text{};
    const std::size_t length =
        std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M %Z", &printedAt);
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the
    // length decides what is read. Trimming removes the space left when %Z yields nothing.
    return trimmed(std::string_view(text.data(), length));
}

}  // namespace

std::string printCaption(const ChartState& state, const std::tm& printedAt, std::string_view sky) {
    // The chart on the screen is the last one plotted: S and the lookups
    // move the field centre without a new plot.
    ChartState s = state;
    s.centreRaHours = state.plottedRaHours;
    s.centreDecDeg = state.plottedDecDeg;
    s.fieldWidthDeg = state.plottedWidthDeg;
    std::string caption = trimmed(s.programTitle + " " + s.versionText);
    caption += kSeparator;
    caption += trimmed(utf8FromDisplayText(coordinateValuesText(s)));
    caption += kSeparator;
    caption += "width " + trimmed(fieldWidthText(s)) + utf8FromDisplayText({&kCharDegree, 1});
    caption += kSeparator;
    caption += "magnitude limit " + magnitudeLimitText(s);
    if (const std::string names = slotConstellations(s); !names.empty()) {
        caption += kSeparator;
        caption += names;
    }
    if (!sky.empty()) {
        caption += kSeparator;
        caption += sky;
    }
    caption += kSeparator;
    caption += "printed " + printingTime(printedAt);
    return caption;
}

}  // namespace caelomap
