// The window's icon: Ursa Major as the program draws it, 64 pixels square,
// 0xRRGGBB words row by row (drawn at build time by caelomap_make_icon).
#pragma once

#include <array>
#include <cstdint>

namespace caelomap {

inline constexpr int kWindowIconSide = 64;
extern const std::array<std::uint32_t, kWindowIconSide * kWindowIconSide> kWindowIconPixels;

}  // namespace caelomap
