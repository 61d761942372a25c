#include "print/raw_file.h"

#include <array>
#include <cerrno>

#include <unistd.h>

namespace caelomap {

namespace {
constexpr std::size_t kReadPiece = 4096;
}

bool writeAllBytes(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> readAllFrom(int fd) {
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, kReadPiece> piece{};
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + got);
    }
    return bytes;
}

}  // namespace caelomap
