// P: the screen dump. Every non-background pixel of the active page turns
// white, one bit plane of that page goes to the image file CAELOMAP.T1$, the
// image file becomes the PCL raster job CAELOMAP.T2$, the printer port
// delivers the job (the PCL job with its form feed, or a captioned PDF of the
// same picture), and both files are deleted. A file that cannot be written
// or a printer that does not take the job is reported on the status row
// (and why on standard error); the files are deleted on every path. Two
// programs printing in one folder take turns through a lock on the image
// file; each reads its files back only through the descriptors it wrote.
#include "print/screen_dump.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/colour_roles.h"
#include "core/program.h"
#include "furniture/coloured_text.h"
#include "furniture/status_line.h"
#include "platform/machine/display_backend.h"
#include "platform/system/child_process.h"
#include "platform/system/termination_watch.h"
#include "print/pcl_raster.h"
#include "print/print_caption.h"
#include "print/printer_port.h"
#include "print/raw_file.h"

namespace caelomap {

namespace {

// The temporary files live in the current directory, like every file the
// program names.
constexpr const char* kImageFileName = "CAELOMAP.T1$";
constexpr const char* kPrinterFileName = "CAELOMAP.T2$";

// Header of a memory-image file: signature, segment and offset of the saved
// memory (the display memory), length.
constexpr std::uint8_t kImageSignature = 0xFD;
constexpr std::uint16_t kDisplaySegment = 0xA000;
constexpr std::uint16_t kDisplayOffset = 0;
constexpr std::size_t kImageHeaderBytes = 7;

constexpr int kWhite = 15;

std::array<std::uint8_t, kImageHeaderBytes> imageHeader() {
    const auto low = [](std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
    const auto high = [](std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); };
    constexpr auto length = static_cast<std::uint16_t>(kPlaneBytes);
    return {kImageSignature,      low(kDisplaySegment), high(kDisplaySegment), low(kDisplayOffset),
            high(kDisplayOffset), low(length),          high(length)};
}

using Clock = std::chrono::steady_clock;

// Another program printing in the same folder is waited for this long at
// most.
constexpr std::chrono::seconds kTurnWaitBound{120};
constexpr int kOpenAttempts = 100;

std::string lastError() { return std::strerror(errno); }

// A file of the dump, written and read back through one descriptor, so that
// whatever is put at its name meanwhile never reaches the job. It is
// removed when the object goes, if the name still leads to it.
class TemporaryFile {
public:
    explicit TemporaryFile(const char* name) : name_(name) {}
    ~TemporaryFile() {
        removeName();
        closeFile();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const char* name() const { return name_; }

    // Removes the file's name, if it still leads to the file; the file (and
    // its lock) stays open until the object goes.
    void removeName() const {
        if (fd_ >= 0 && standsAtName()) ::unlink(name_);
    }

    // A new file at the name: whatever stood there (an old file, a link) is
    // removed first and never written through; a directory stays and makes
    // the creation fail. False with the reason.
    bool createFresh(std::string& reason) {
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            if (!removeAtName(reason)) return false;
            fd_ =
                ::open(name_, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kCreatedFileMode);
            if (fd_ >= 0) return true;
            reason = lastError();
            if (errno != EEXIST) return false;  // else put there meanwhile
        }
        return false;
    }

    // The file at the name, shared with any other program printing in this
    // folder and held with an exclusive lock until the object goes, so that
    // the programs take turns. A file of the user's at the name is used and
    // emptied; anything else there is removed first.
    bool createLocked(const KeepAlive& keepAlive, const TerminationWatch& termination,
                      std::string& reason) {
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            if (!removeUnlessOwnFile(reason)) return false;
            fd_ = ::open(name_, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kCreatedFileMode);
            if (fd_ < 0) {
                reason = lastError();
                if (errno == ELOOP || errno == EEXIST) continue;  // changed meanwhile
                // A file of the user's that is not open to writing goes, as
                // any old file at the name did.
                if (errno == EACCES && ::unlink(name_) == 0) continue;
                return false;
            }
            if (!isOwnFile(fd_)) {
                closeFile();
                continue;
            }
            if (!waitForTurn(keepAlive, termination, reason)) return false;
            // The program before us removes the file at its end: locked
            // after that, the file is no longer the one at the name.
            if (standsAtName()) return ::ftruncate(fd_, 0) == 0 || failWith(reason);
            closeFile();
        }
        reason = "the file keeps changing";
        return false;
    }

    // Writes all the parts from the start of the file; false with the reason.
    bool write(std::initializer_list<std::span<const std::uint8_t>> parts, std::string& reason) {
        for (const auto& part : parts) {
            if (!writeAllBytes(fd_, part)) return failWith(reason);
        }
        return true;
    }

    // Every byte of the file, read back through its descriptor.
    std::optional<std::vector<std::uint8_t>> readBack(std::string& reason) const {
        if (::lseek(fd_, 0, SEEK_SET) != 0) {
            reason = lastError();
            return std::nullopt;
        }
        auto bytes = readAllFrom(fd_);
        if (!bytes) reason = lastError();
        return bytes;
    }

private:
    static bool failWith(std::string& reason) {
        reason = lastError();
        return false;
    }

    static bool isOwnFile(int fd) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    }

    bool removeAtName(std::string& reason) const {
        if (::unlink(name_) == 0 || errno == ENOENT) return true;
        return failWith(reason);
    }

    bool removeUnlessOwnFile(std::string& reason) const {
        struct stat info {};
        if (::lstat(name_, &info) != 0) return errno == ENOENT || failWith(reason);
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) return true;
        if (S_ISDIR(info.st_mode)) {
            reason = std::strerror(EISDIR);
            return false;
        }
        return removeAtName(reason);
    }

    bool waitForTurn(const KeepAlive& keepAlive, const TerminationWatch& termination,
                     std::string& reason) const {
        const auto giveUp = Clock::now() + kTurnWaitBound;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) return failWith(reason);
            if (termination.requested()) throw SessionEnded{};
            keepAlive();
            if (Clock::now() >= giveUp) {
                reason = "another program kept it locked";
                return false;
            }
            ::poll(nullptr, 0, kWaitStepMs);
        }
        return true;
    }

    bool standsAtName() const {
        struct stat named {};
        struct stat open {};
        return ::lstat(name_, &named) == 0 && ::fstat(fd_, &open) == 0 &&
               named.st_dev == open.st_dev && named.st_ino == open.st_ino;
    }

    void closeFile() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    const char* name_;
    int fd_ = -1;
};

// Turns every non-background pixel of the active page white, over the whole
// screen whatever the viewport, so the status band prints even after the
// horizon mask narrowed it; gives the page's plane as it then is.
std::vector<std::uint8_t> whitenScreen(ScreenServices& screen) {
    return screen.paintNonBackgroundAndCopyPlane(kWhite);
}

// A failure on the status row in the message colour, with one beep.
void reportPrintFailure(Program& p, const std::string& message) {
    clearStatusLine(p);
    writeInColour(p, kMessageColour, message);
    p.screen.beep();
}

// The key buffer doubles as the conversion's read buffer: once the image is
// read it holds the last row, until the command loop polls again.
void holdLastRowInKeyBuffer(Program& p, std::span<const std::uint8_t> rows) {
    const auto lastRow = rows.last(kPlaneBytesPerRow);
    p.state.keyText.assign(lastRow.begin(), lastRow.end());
}

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The status row's text for a temporary file that could not be made, and
// the reason on the printer's error stream.
std::string cannotWrite(Program& p, const TemporaryFile& file, const std::string& reason) {
    p.printer.reportFailedJob(std::string("cannot write ") + file.name() + ": " + reason);
    return std::string("Cannot write ") + file.name();
}

// The three stages after the whitening pass; the message of the first
// failure, or nothing when the job was delivered. The files are deleted
// when this returns, the image file first; until then the image file's
// lock keeps another program's print in this folder waiting.
std::optional<std::string> dumpActivePage(Program& p, const std::vector<std::uint8_t>& plane,
                                          const TerminationWatch& termination,
                                          std::string_view sky) {
    const KeepAlive keepAlive = [&p, &termination] {
        if (termination.requested()) throw SessionEnded{};
        p.screen.keepAlive();
    };
    // The image file's name goes first, then the printer file; the image
    // file's lock is let go last.
    TemporaryFile imageFile(kImageFileName);
    TemporaryFile printerFile(kPrinterFileName);
    const struct ImageNameFirst {
        const TemporaryFile& file;
        ~ImageNameFirst() { file.removeName(); }
    } imageNameFirst{imageFile};
    std::string reason;
    const auto header = imageHeader();
    if (!imageFile.createLocked(keepAlive, termination, reason) ||
        !imageFile.write({header, plane}, reason))
        return cannotWrite(p, imageFile, reason);

    // The image comes back from the file past its header, as the job is
    // built from the file and not from the screen.
    const auto image = imageFile.readBack(reason);
    if (!image || image->size() != kImageHeaderBytes + kPlaneBytes) {
        p.printer.reportFailedJob(std::string("cannot read ") + imageFile.name() + ": " +
                                  (image ? std::string("it changed size") : reason));
        return std::string("Cannot read ") + imageFile.name();
    }
    const auto rows = std::span<const std::uint8_t>(*image).subspan(kImageHeaderBytes);
    holdLastRowInKeyBuffer(p, rows);

    if (!printerFile.createFresh(reason) || !printerFile.write({buildRasterJob(rows)}, reason))
        return cannotWrite(p, printerFile, reason);
    const auto pclJob = printerFile.readBack(reason);
    if (!pclJob) {
        p.printer.reportFailedJob(std::string("cannot read ") + printerFile.name() + ": " + reason);
        return std::string("Cannot read ") + printerFile.name();
    }
    keepAlive();

    const PrintJob job{*pclJob, rows, printCaption(p.state, localTimeNow(), sky)};
    const auto failure = p.printer.deliver(job, keepAlive);
    if (failure) return failure->statusText;
    return std::nullopt;
}

}  // namespace

void printScreen(Program& p, std::string_view sky) {
    // A termination signal at any point of the job ends the run once the
    // files are gone, as a closed window does.
    const TerminationWatch termination;
    const std::vector<std::uint8_t> plane = whitenScreen(p.screen);
    const auto failure = dumpActivePage(p, plane, termination, sky);
    if (termination.requested()) throw SessionEnded{};
    if (failure) reportPrintFailure(p, *failure);
}

}  // namespace caelomap
