// Output files written whole or not at all: the new contents go into a
// temporary file in the same folder, which replaces the file by a rename
// once it is complete. A failed write leaves the old file as it was, and no
// empty or half-written file. A symbolic link is written through: the file
// it leads to is the one replaced, in that file's folder, and a dangling link
// makes the file it points to, except a link another user made in a sticky
// folder open to all (the kernel's protected-links rule). A name that stands
// for something other than a regular file (a device such as /dev/null, a
// pipe) is written in place. A file the user may not write to is refused.
// The temporary file is synced to the disk before the rename, and the folder
// after it, so that a crash leaves the old file or the new one, whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace caelomap {

// Replaces `file` with `bytes`; false with the reason (strerror's text).
bool writeWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                    std::string& reason);
bool writeWholeFile(const std::filesystem::path& file, std::string_view text, std::string& reason);

// Writes `bytes` into `file` only when no file of that name exists yet (errno
// is EEXIST when one does): into a temporary file beside it, linked to the
// name once whole, so that the name never holds a part of the picture.
bool writeNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                  std::string& reason);

// Replaces `file` with its old contents (none if it is not there) followed
// by `bytes`.
bool appendWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                     std::string& reason);

}  // namespace caelomap
