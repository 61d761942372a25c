// The page a PDF print is laid out on: the paper size (the print system's
// default medium, else A4 or Letter as the locale has it) and where the
// picture and its caption stand on it. All lengths are in PostScript points.
#pragma once

#include <optional>
#include <string_view>

namespace caelomap {

struct PaperSize {
    double widthPt = 0;
    double heightPt = 0;
};

inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr PaperSize kA4Paper{210.0 / kMillimetresPerInch * kPointsPerInch,
                                    297.0 / kMillimetresPerInch* kPointsPerInch};
inline constexpr PaperSize kLetterPaper{8.5 * kPointsPerInch, 11.0 * kPointsPerInch};

// The size of a medium named as IPP does ("iso_a4_210x297mm",
// "na_letter_8.5x11in": the last part gives width and height) or by one of
// the plain names "A4" and "Letter"; nothing for a name that gives no size.
std::optional<PaperSize> paperFromMediaName(std::string_view name);

// The locale that decides the paper: LC_ALL, else LC_PAPER, else LANG (the
// first that is set and not empty), as the C library chooses.
std::string_view paperLocale(const char* lcAll, const char* lcPaper, const char* lang);

// Letter in the territories that use it (the United States, Canada, Mexico
// and a few more of the Americas, the Philippines), A4 everywhere else.
PaperSize paperForLocale(std::string_view locale);

// The medium's size when `defaultMedia` names one, else the locale's paper.
PaperSize choosePaper(std::string_view defaultMedia, std::string_view locale);

// The monitor showed the 640 x 350 picture at 4:3: printed at that shape its
// vertical resolution is 0.73 of its horizontal one, and circles come out
// round.
inline constexpr double kMonitorAspectWidth = 4.0;
inline constexpr double kMonitorAspectHeight = 3.0;

struct PageLayout {
    PaperSize paper;
    double imageX = 0;  // top left corner of the picture, from the page's top left
    double imageY = 0;
    double imageWidth = 0;
    double imageHeight = 0;
    double captionCentreX = 0;   // the caption line is centred here,
    double captionBaseline = 0;  // on this baseline,
    double captionFontSize = 0;  // in this size at most,
    double captionMaxWidth = 0;  // and no wider than this
};

// The picture as large as the margins allow at the monitor's shape, centred
// on the page, with its caption line under it.
PageLayout layoutPage(PaperSize paper);

}  // namespace caelomap
