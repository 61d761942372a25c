// The 64 EGA colours as screen colours: a file of its own, so that the
// window module can have it without the rest of the display services.
#include "platform/machine/screen_services.h"

namespace caelomap {

namespace {

constexpr int kEgaColourMask = kEgaColourCount - 1;
constexpr std::uint8_t kHighChannel = 0xAA;  // the primary bits 0-2
constexpr std::uint8_t kLowChannel = 0x55;   // the secondary bits 3-5

}  // namespace

Rgb egaColourToRgb(int egaColour) {
    const int c = egaColour & kEgaColourMask;
    auto level = [c](int highBit, int lowBit) {
        return static_cast<std::uint8_t>(((c >> highBit) & 1) * kHighChannel +
                                         ((c >> lowBit) & 1) * kLowChannel);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace caelomap
