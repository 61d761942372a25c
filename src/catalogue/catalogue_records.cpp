#include "catalogue/catalogue_records.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/program.h"
#include "platform/text/ascii_text.h"

namespace caelomap {
namespace {

constexpr char kComma = ',';
constexpr char kLineEnd = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kBlank = ' ';
constexpr char kQuote = '"';
// Far above the bundled files (under 60 KiB) and far below what would
// exhaust memory.
constexpr off_t kLargestCatalogueFile = off_t{64} * 1024 * 1024;
constexpr const char* kTooLarge = "file too large (over 64 MiB)";

// Star record columns (0-based offsets and widths).
constexpr std::size_t kRaHoursAt = 7, kRaHoursWidth = 2;
constexpr std::size_t kRaTenthsAt = 9, kRaTenthsWidth = 3;
constexpr std::size_t kDecSignAt = 12;
constexpr std::size_t kDecDegreesAt = 13, kDecDegreesWidth = 2;
constexpr std::size_t kDecMinutesAt = 15, kDecMinutesWidth = 2;
constexpr std::size_t kMagnitudeAt = 18, kMagnitudeWidth = 4;

std::string fileLabel(const std::filesystem::path& file) {
    return file.lexically_normal().string();
}

[[noreturn]] void failReading(const std::filesystem::path& file, const std::string& reason) {
    throw FatalError(fileLabel(file) + ": " + reason);
}

std::string systemReason(int error, const char* fallback) {
    return error != 0 ? std::generic_category().message(error) : std::string(fallback);
}

// Closes a file descriptor when it goes out of scope.
struct ClosedAtEnd {
    explicit ClosedAtEnd(int descriptor) : fd(descriptor) {}
    ClosedAtEnd(const ClosedAtEnd&) = delete;
    ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;
    ~ClosedAtEnd() { ::close(fd); }
    int fd;
};

// Reads what the file holds straight into `contents`, sized first for what
// fstat reported, but never more than the largest catalogue file (a file
// that grows while it is read is refused like a large one).
void readAll(const std::filesystem::path& file, int fd, off_t reportedSize, std::string& contents) {
    constexpr auto kMostBytes = static_cast<std::size_t>(kLargestCatalogueFile);
    // One byte beyond the reported size, so that the end is seen in the
    // first pass over a file that does not change.
    contents.resize(std::min(static_cast<std::size_t>(reportedSize), kMostBytes) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == contents.size()) {
            if (filled > kMostBytes) failReading(file, kTooLarge);
            contents.resize(std::min(2 * filled, kMostBytes + 1));
        }
        const ssize_t got = ::read(fd, contents.data() + filled, contents.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            failReading(file, systemReason(errno, "File could not be read"));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    contents.resize(filled);
}

// The characters of a column range; a record shorter than the range gives
// what it has.
std::string_view column(std::string_view record, std::size_t at, std::size_t width) {
    if (at >= record.size()) return {};
    return {record.data() + at, std::min(width, record.size() - at)};
}

// The first `a` or `b` at or after `from`, or npos.
std::size_t findEither(std::string_view text, std::size_t from, char a, char b) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == a || text[i] == b) return i;
    }
    return std::string_view::npos;
}

bool isNumberBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string_view dropTrailingCarriageReturn(std::string_view record) {
    if (!record.empty() && record.back() == kCarriageReturn) record.remove_suffix(1);
    return record;
}

}  // namespace

void readCatalogueFile(const std::filesystem::path& file, std::string& contents) {
    // Opened without blocking, so that a FIFO at the name cannot hold the
    // start-up in open(); only a regular file of sensible size is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) failReading(file, "File not found");
        failReading(file, systemReason(error, "File could not be opened"));
    }
    const ClosedAtEnd closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) failReading(file, systemReason(errno, "File could not be read"));
    if (S_ISDIR(info.st_mode)) {
        failReading(file, "File not found (a folder of that name is in the way)");
    }
    if (!S_ISREG(info.st_mode)) failReading(file, "not a regular file");
    if (info.st_size > kLargestCatalogueFile) failReading(file, kTooLarge);
    readAll(file, fd, info.st_size, contents);
}

std::size_t RecordReader::nextCommaOrLineEnd(std::size_t from) {
    if (comma_ < from) comma_ = text_.find(kComma, from);
    return std::min(comma_, text_.find(kLineEnd, from));  // npos is the largest
}

bool RecordReader::next(std::string_view& record) {
    if (pos_ >= text_.size() && !recordAfterComma_) return false;
    recordAfterComma_ = false;
    while (pos_ < text_.size() && text_[pos_] == kBlank) ++pos_;

    std::size_t start = pos_;
    std::size_t end;
    if (pos_ < text_.size() && text_[pos_] == kQuote) {
        start = pos_ + 1;
        const std::size_t close = findEither(text_, start, kQuote, kLineEnd);
        if (close != std::string_view::npos && text_[close] == kQuote) {
            record = text_.substr(start, close - start);
            end = nextCommaOrLineEnd(close + 1);
        } else {
            end = close;
            record = dropTrailingCarriageReturn(text_.substr(start, end - start));
        }
    } else {
        end = nextCommaOrLineEnd(start);
        record = text_.substr(start, end == std::string_view::npos ? end : end - start);
        if (end == std::string_view::npos || text_[end] == kLineEnd) {
            record = dropTrailingCarriageReturn(record);
        }
    }

    if (end == std::string_view::npos) {
        pos_ = text_.size();
    } else {
        pos_ = end + 1;
        recordAfterComma_ = text_[end] == kComma;
    }
    return true;
}

double parseNumberField(std::string_view field) {
    bool negative = false;
    bool signAllowed = true;
    bool pointSeen = false;
    double mantissa = 0;
    double scale = 1;
    for (const char c : field) {
        if (isNumberBlank(c)) continue;
        if (signAllowed && (c == '+' || c == '-')) {
            negative = c == '-';
        } else if (isAsciiDigit(c)) {
            mantissa = mantissa * 10 + (c - '0');
            if (pointSeen) scale *= 10;
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
        } else {
            break;
        }
        signAllowed = false;
    }
    const double value = mantissa / scale;
    return negative ? -value : value;
}

StarRecordFields parseStarRecord(std::string_view record) {
    StarRecordFields f;
    f.id = column(record, 0, kStarIdLength);
    f.raHours = parseNumberField(column(record, kRaHoursAt, kRaHoursWidth));
    f.raTenths = parseNumberField(column(record, kRaTenthsAt, kRaTenthsWidth));
    f.decNegative = record.size() > kDecSignAt && record[kDecSignAt] == '-';
    f.decDegrees = parseNumberField(column(record, kDecDegreesAt, kDecDegreesWidth));
    f.decMinutes = parseNumberField(column(record, kDecMinutesAt, kDecMinutesWidth));
    f.magnitude = parseNumberField(column(record, kMagnitudeAt, kMagnitudeWidth));
    return f;
}

}  // namespace caelomap
