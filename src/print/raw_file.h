// Byte-exact file and descriptor transfers for the printing path.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <sys/types.h>

namespace caelomap {

// The permissions of the files the printing path creates: rw-r--r--.
constexpr mode_t kCreatedFileMode = 0644;

// Writes all bytes to a descriptor, resuming after interruptions; false on
// the first error.
bool writeAllBytes(int fd, std::span<const std::uint8_t> bytes);

// Every byte from the descriptor's position to its end; nothing when it
// cannot be read.
std::optional<std::vector<std::uint8_t>> readAllFrom(int fd);

}  // namespace caelomap
