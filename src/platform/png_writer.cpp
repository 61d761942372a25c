// The screenshot through libpng. libpng reports errors by longjmp, so the
// code between setjmp and the end of the write keeps no objects that need
// destructors; the rows are prepared before.
#include "platform/png_writer.h"

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/screen_services.h"

namespace caelomap {

namespace {

constexpr int kChannels = 3;
constexpr int kBitDepth = 8;

// Resolves the palette once, then writes three bytes for each pixel in the order red, green, blue,
// with no padding between rows. writeScreenshotPng relies on that layout when it computes its row
// pointers.
std::vector<png_byte> rgbImage(const ScreenServices& screen, int page) {
    std::array<Rgb, kPaletteSize> colours{};
    for (int a = 0; a < kPaletteSize; ++a) colours[a] = egaColourToRgb(screen.paletteEntry(a));
    const std::uint8_t* pixels = screen.pagePixels(page);
    std::vector<png_byte> image(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * kChannels);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kScreenWidth) * kScreenHeight; ++i) {
        const Rgb c = colours[pixels[i] & kAttributeMask];
        image[i * kChannels] = c.r;
        image[i * kChannels + 1] = c.g;
        image[i * kChannels + 2] = c.b;
    }
    return image;
}

// Holds the reason for a libpng failure across the longjmp. It belongs to writeRows, outside
// encode, so it is still there after the jump; the starting text covers failures that libpng
// reports without calling onPngError.
struct PngFailure {
    char message[256] = "libpng error";
};

// Must not return to libpng, which cannot go on after an error. The jump ends at the setjmp in
// encode, and snprintf cuts a long message to fit and terminates it.
void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Encodes the rows into an open file; false with the message on failure.
bool encode(std::FILE* out, int width, std::vector<png_bytep>& rows, PngFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // Reached a second time, with a nonzero value, when onPngError jumps. Both ways in free the
    // libpng structs here; the FILE stays open, since closing it is the job of writeRows.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(rows.size()),
                 kBitDepth, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // libpng needs this order: header fields set, then the info written, then the image rows, then
    // the end. An error in any of these steps goes back to the setjmp above.
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Opens `file` for writing: replaced when it exists, or (`exclusive`) only
// when it does not exist yet.
std::FILE* openForWriting(const std::filesystem::path& file, bool exclusive) {
    if (!exclusive) return std::fopen(file.c_str(), "wb");
    constexpr mode_t kReadWriteForAll = 0666;  // less the user's umask
    // O_CREAT with O_EXCL makes the check and the creation one step, so a file that appears at the
    // last moment gives EEXIST instead of being overwritten. O_CLOEXEC keeps the descriptor from
    // programs this process starts.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kReadWriteForAll);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor, and the fclose in writeRows closes both.
    std::FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        // close may change errno, so the reason fdopen failed is kept and put back for writeRows
        // to report.
        const int reason = errno;
        ::close(fd);
        errno = reason;
    }
    return out;
}

// Writes the rows (RGB, `width` pixels each) to `file`.
bool writeRows(int width, std::vector<png_bytep>& rows, const std::filesystem::path& file,
               bool exclusive, std::string& error) {
    std::FILE* out = openForWriting(file, exclusive);
    if (out == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    PngFailure failure;
    const bool encoded = encode(out, width, rows, failure);
    // stdio may still hold the last bytes in its buffer, so a full disk can show up as late as
    // here. ferror also catches a write that failed earlier.
    const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
    int writeError = errno;
    // The stream is closed whether or not encoding worked, and the result counts, because closing
    // can report a write error too.
    const bool closed = std::fclose(out) == 0;
    if (encoded && flushed && closed) return true;
    if (flushed) writeError = errno;  // the close failed: its reason, not the flush's
    // A libpng message comes first, since encoding is the earliest step; otherwise the system's
    // reason for the failed flush or close is given.
    error = !encoded ? std::string(failure.message) : std::string(std::strerror(writeError));
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return false;
}

}  // namespace

bool writeScreenshotPng(const ScreenServices& screen, int page, const std::filesystem::path& file,
                        std::string& error) {
    std::vector<png_byte> image = rgbImage(screen, page);
    // These pointers lead into `image`, which therefore has to outlive writeRows. Row 1 starts 640
    // * 3 = 1920 bytes in.
    std::vector<png_bytep> rows(kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        rows[y] = &image[static_cast<std::size_t>(y) * kScreenWidth * kChannels];
    // Passing false for `exclusive` lets a screenshot take the place of a file with the same name.
    return writeRows(kScreenWidth, rows, file, false, error);
}

bool writeRgbPng(const RgbPicture& picture, const std::filesystem::path& file, PngCreation creation,
                 std::string& error) {
    std::vector<png_byte> image(picture.pixels.size() * kChannels);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t c = picture.pixels[i];
        // Unpacks 0xRRGGBB from the top byte down: 0xFF8000 gives 255, 128, 0.
        image[i * kChannels] = static_cast<png_byte>(c >> 16);
        image[i * kChannels + 1] = static_cast<png_byte>(c >> 8);
        image[i * kChannels + 2] = static_cast<png_byte>(c);
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = &image[y * static_cast<std::size_t>(picture.width) * kChannels];
    // With NewFileOnly, a name already in use fails at the open, before any encoding, and `error`
    // gets the system's text for EEXIST.
    return writeRows(picture.width, rows, file, creation == PngCreation::NewFileOnly, error);
}

bool writeScreenshotPng(const ScreenServices& screen, const std::filesystem::path& file,
                        std::string& error) {
    return writeScreenshotPng(screen, screen.shownPage(), file, error);
}

}  // namespace caelomap
