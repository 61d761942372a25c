#include "platform/system/whole_file.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace caelomap {

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as any program's new file
constexpr int kNameAttempts = 100;
constexpr std::size_t kReadPiece = 65536;
constexpr int kLinkHops = 40;  // the most the kernel follows in one name

std::string lastError() { return std::strerror(errno); }

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool readAll(int fd, std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> piece(kReadPiece);
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + got);
    }
}

// What stands at the name: nothing, a regular file, or anything else.
enum class Standing { Nothing, RegularFile, Other };

// Where a write to a name lands, and what stands there.
struct Target {
    Standing standing;
    std::filesystem::path file;
};

constexpr const char* kStrangersLinkReason =
    "a link another user made in a shared folder is not followed";

// Whether the link `link` (described by `info`) is one the kernel's
// protected-links rule would not follow: in a sticky folder that anyone may
// write to, made by someone who is neither the user nor the folder's owner.
bool isStrangersLinkInSharedFolder(const std::filesystem::path& link, const struct stat& info) {
    struct stat folder {};
    const std::filesystem::path parent = link.parent_path().empty() ? "." : link.parent_path();
    if (::stat(parent.c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && info.st_uid != ::geteuid() && info.st_uid != folder.st_uid;
}

// The name a chain of symbolic links starting at `file` ends at: the first
// name in it that is not a link, or the one a dangling link points to.
std::optional<std::filesystem::path> followLinks(std::filesystem::path file, std::string& reason) {
    for (int hop = 0; hop < kLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) {
            if (errno == ENOENT) return file;
            reason = lastError();
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) return file;
        if (isStrangersLinkInSharedFolder(file, info)) {
            reason = kStrangersLinkReason;
            return std::nullopt;
        }
        std::error_code failed;
        std::filesystem::path next = std::filesystem::read_symlink(file, failed);
        if (failed) {
            reason = failed.message();
            return std::nullopt;
        }
        file = next.is_absolute() ? std::move(next) : file.parent_path() / next;
    }
    reason = std::strerror(ELOOP);
    return std::nullopt;
}

// Whether the user may change the file: the owner's write permission for
// the owner, the system's answer for anyone else (and for root, some write
// permission at all).
bool userMayWrite(const std::filesystem::path& file, const struct stat& info) {
    if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return false;
    return ::geteuid() != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// A regular file behind a symbolic link is replaced where it is, so that the
// link keeps pointing at it; so is the file a dangling link points to. A
// file the user may not write to is left as it is.
std::optional<Target> targetOf(const std::filesystem::path& file, std::string& reason) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        isStrangersLinkInSharedFolder(file, info)) {
        reason = kStrangersLinkReason;
        return std::nullopt;
    }
    const bool exists = ::stat(file.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        reason = lastError();
        return std::nullopt;
    }
    if (exists && S_ISDIR(info.st_mode)) {
        reason = std::strerror(EISDIR);
        return std::nullopt;
    }
    if (exists && !S_ISREG(info.st_mode)) return Target{Standing::Other, file};
    auto landing = followLinks(file, reason);
    if (!landing) return std::nullopt;
    if (!exists) return Target{Standing::Nothing, std::move(*landing)};
    // A link whose text does not lead to the file it opens, such as
    // /proc/self/fd/1 for a file deleted since, is written through.
    struct stat there {};
    if (::stat(landing->c_str(), &there) != 0 || there.st_dev != info.st_dev ||
        there.st_ino != info.st_ino) {
        return Target{Standing::Other, file};
    }
    if (!userMayWrite(*landing, there)) {
        reason = std::strerror(EACCES);
        return std::nullopt;
    }
    return Target{Standing::RegularFile, std::move(*landing)};
}

// Writes straight into a device or a pipe.
bool writeInPlace(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                  int extraFlags, std::string& reason) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | extraFlags);
    if (fd < 0) {
        reason = lastError();
        return false;
    }
    const bool written = writeAll(fd, bytes);
    if (!written) reason = lastError();
    const bool closed = ::close(fd) == 0;
    if (written && !closed) reason = lastError();
    return written && closed;
}

// Makes the folder's entries (a rename into it, a new name) last through a
// crash. Not every file system can sync a folder; the file itself is in
// place already, so a failure here is not the write's.
void syncFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    while (::fsync(fd) != 0 && errno == EINTR) {}
    ::close(fd);
}

// Writes the parts and makes them reach the disk before the file is closed:
// a rename or a name that lasts through a crash then never shows a file
// whose contents did not.
bool writeAndSync(int fd, std::initializer_list<std::span<const std::uint8_t>> parts,
                  std::string& reason) {
    bool ok = true;
    for (const auto& part : parts) ok = ok && writeAll(fd, part);
    ok = ok && ::fsync(fd) == 0;
    if (!ok) reason = lastError();
    const bool closed = ::close(fd) == 0;
    if (ok && !closed) reason = lastError();
    return ok && closed;
}

// A new, empty file beside `file`, named after it; -1 when none can be made.
int createTemporaryBeside(const std::filesystem::path& file, std::filesystem::path& temporary,
                          std::string& reason) {
    static std::mt19937 random(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
    const std::filesystem::path folder = file.parent_path();
    const std::string stem = "." + file.filename().string() + ".";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = folder / (stem + std::to_string(random() % 1000000) + ".tmp");
        const int fd = ::open(temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    reason = lastError();
    return -1;
}

// Writes the parts into a temporary file and renames it over `file`.
bool replaceByRename(const std::filesystem::path& file,
                     std::initializer_list<std::span<const std::uint8_t>> parts,
                     std::string& reason) {
    std::filesystem::path temporary;
    const int fd = createTemporaryBeside(file, temporary, reason);
    if (fd < 0) return false;
    // A file replaced keeps its permissions.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    bool ok = writeAndSync(fd, parts, reason);
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        reason = lastError();
        ok = false;
    }
    if (!ok) ::unlink(temporary.c_str());
    if (ok) syncFolderOf(file);
    return ok;
}

std::optional<std::vector<std::uint8_t>> readOldContents(const std::filesystem::path& file,
                                                         std::string& reason) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = lastError();
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    const bool read = readAll(fd, bytes);
    if (!read) reason = lastError();
    ::close(fd);
    if (!read) return std::nullopt;
    return bytes;
}

}  // namespace

bool writeWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                    std::string& reason) {
    const auto target = targetOf(file, reason);
    if (!target) return false;
    const auto& [standing, landing] = *target;
    if (standing == Standing::Other) return writeInPlace(landing, bytes, O_TRUNC, reason);
    return replaceByRename(landing, {bytes}, reason);
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view text, std::string& reason) {
    return writeWholeFile(
        file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), reason);
}

bool appendWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                     std::string& reason) {
    const auto target = targetOf(file, reason);
    if (!target) return false;
    const auto& [standing, landing] = *target;
    if (standing == Standing::Other) return writeInPlace(landing, bytes, O_APPEND, reason);
    if (standing == Standing::Nothing) return replaceByRename(landing, {bytes}, reason);
    const auto old = readOldContents(landing, reason);
    if (!old) return false;
    return replaceByRename(landing, {*old, bytes}, reason);
}

bool writeNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                  std::string& reason) {
    // Written whole beside the name, then linked to it: the name never
    // stands for a half-written file, and a file that is there stays.
    std::filesystem::path temporary;
    const int fd = createTemporaryBeside(file, temporary, reason);
    if (fd < 0) return false;
    bool ok = writeAndSync(fd, {bytes}, reason);
    int linkError = 0;
    if (ok && ::link(temporary.c_str(), file.c_str()) != 0) {
        linkError = errno;
        reason = lastError();
        ok = false;
    }
    ::unlink(temporary.c_str());
    if (ok) syncFolderOf(file);
    if (linkError != 0) errno = linkError;  // EEXIST: the name is taken
    return ok;
}

}  // namespace caelomap
