#include "print/raw_file.h"

#include <array>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace caelomap {

namespace {
constexpr std::size_t kReadPiece = 4096;
}

bool writeAllBytes(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (written <= 0) return false;
        // After 3000 of 5000 bytes, the next pass offers the remaining 2000.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// The file's size sizes the buffer, so that a whole file comes in one read
// (and a second that finds its end); a file that grows meanwhile is read on
// to its new end.
std::optional<std::vector<std::uint8_t>> readAllFrom(int fd) {
    struct stat info {};
    std::size_t room = kReadPiece;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) room = static_cast<std::size_t>(info.st_size);
    std::vector<std::uint8_t> bytes(room);
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) bytes.resize(bytes.size() + kReadPiece);
        const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace caelomap
