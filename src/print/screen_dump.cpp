// P: the screen dump. Every non-background pixel of the active page turns
// white, one bit plane of that page goes to the image file CAELOMAP.T1$, the
// image file becomes the PCL raster job CAELOMAP.T2$, the printer port
// delivers the job (the PCL job with its form feed, or a captioned PDF of the
// same picture), and both files are deleted. A file
// that cannot be written or a printer that does not take the job is reported
// on the status row; the files are deleted on every path.
#include "print/screen_dump.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/colour_roles.h"
#include "core/program.h"
#include "furniture/coloured_text.h"
#include "furniture/status_line.h"
#include "print/printer_port.h"
#include "print/pcl_raster.h"
#include "print/raw_file.h"
#include "print/print_caption.h"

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

// A file of the dump, created fresh (whatever stood at its name is removed
// first and never written through) and deleted when the object goes.
class TemporaryFile {
public:
    explicit TemporaryFile(const char* name) : name_(name) {}
    ~TemporaryFile() {
        closeFile();
        if (created_) ::unlink(name_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const char* name() const { return name_; }

    // Creates the file and writes all the parts to it; false when it cannot.
    bool write(std::initializer_list<std::span<const std::uint8_t>> parts) {
        if (!create()) return false;
        for (const auto& part : parts) {
            if (!writeAllBytes(fd_, part)) return false;
        }
        return closeFile();
    }

private:
    bool create() {
        // An old file of this name (or a link) goes; a directory stays and
        // makes the creation fail.
        if (::unlink(name_) != 0 && errno != ENOENT) return false;
        fd_ = ::open(name_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kCreatedFileMode);
        created_ = fd_ >= 0;
        return created_;
    }

    bool closeFile() {
        if (fd_ < 0) return true;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

    const char* name_;
    int fd_ = -1;
    bool created_ = false;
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

std::string cannotWrite(const char* name) { return std::string("Cannot write ") + name; }

// The three stages after the whitening pass; the message of the first
// failure, or nothing when the job was delivered. The files are deleted
// when this returns, the image file first.
std::optional<std::string> dumpActivePage(Program& p, const std::vector<std::uint8_t>& plane) {
    // Declared in this order so that the image file goes first.
    TemporaryFile printerFile(kPrinterFileName);
    TemporaryFile imageFile(kImageFileName);
    const auto header = imageHeader();
    if (!imageFile.write({header, plane})) return cannotWrite(imageFile.name());

    // The image comes back from the file past its header, as the job is
    // built from the file and not from the screen.
    const auto image = readAllBytes(imageFile.name());
    if (!image || image->size() != kImageHeaderBytes + kPlaneBytes)
        return std::string("Cannot read ") + imageFile.name();
    const auto rows = std::span<const std::uint8_t>(*image).subspan(kImageHeaderBytes);
    holdLastRowInKeyBuffer(p, rows);

    if (!printerFile.write({buildRasterJob(rows)})) return cannotWrite(printerFile.name());

    const PrintJob job{printerFile.name(), rows, printCaption(p.state, localTimeNow())};
    const auto failure = p.printer.deliver(job, [&p] { p.screen.keepAlive(); });
    if (failure) return failure->statusText;
    return std::nullopt;
}

}  // namespace

void printScreen(Program& p) {
    const std::vector<std::uint8_t> plane = whitenScreen(p.screen);
    if (const auto failure = dumpActivePage(p, plane)) reportPrintFailure(p, *failure);
}

}  // namespace caelomap
