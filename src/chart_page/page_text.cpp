#include "chart_page/page_text.h"

#include <array>
#include <cstdint>

namespace caelomap {
namespace {

// Advances of the characters 32 to 126, in thousandths of an em, rounded up.
// clang-format off
constexpr std::array<std::uint16_t, 95> kRegular = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,
    603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,
    500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};
constexpr std::array<std::uint16_t, 95> kBold = {
    348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365,
    696, 696, 696, 696, 696, 696, 696, 696, 696, 696, 400, 400, 838, 838, 838, 580,
    1000, 774, 762, 734, 830, 683, 683, 821, 837, 372, 372, 775, 637, 995, 837, 850,
    733, 850, 770, 720, 682, 812, 774, 1103, 771, 724, 725, 457, 365, 457, 838, 500,
    500, 675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665, 343, 1042, 712, 687,
    716, 716, 493, 595, 478, 712, 652, 924, 645, 652, 582, 712, 365, 712, 838};
// clang-format on

// Any other character (the Greek letters, the degree and minute signs,
// accented letters) is given the widest of those the page uses, omega.
constexpr std::uint16_t kOtherRegular = 837;
constexpr std::uint16_t kOtherBold = 869;
constexpr char32_t kFirstTabled = 32;
constexpr double kPerMille = 1000.0;

bool continuationByte(unsigned char c) { return (c & 0xC0u) == 0x80u; }

}  // namespace

double textWidthPt(std::string_view utf8, double fontSize, bool bold) {
    const auto& table = bold ? kBold : kRegular;
    long units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (continuationByte(byte)) continue;
        if (byte >= kFirstTabled && byte < kFirstTabled + table.size())
            units += table[byte - kFirstTabled];
        else
            units += bold ? kOtherBold : kOtherRegular;
    }
    return static_cast<double>(units) * fontSize / kPerMille;
}

}  // namespace caelomap
