// The program's version number, given once by the build (the project's
// version in CMakeLists.txt).
#pragma once

#include <string_view>

namespace caelomap {

inline constexpr std::string_view kVersion = CAELOMAP_VERSION;

}  // namespace caelomap
