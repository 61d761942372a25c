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
#include <vector>

#include <png.h>

#include "platform/screen_services.h"

namespace caelomap {

namespace {

constexpr int kChannels = 3;
constexpr int kBitDepth = 8;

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

struct PngFailure {
    char message[256] = "libpng error";
};

void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Encodes the rows into an open file; false with the message on failure.
bool encode(std::FILE* out, std::vector<png_bytep>& rows, PngFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, kBitDepth, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeScreenshotPng(const ScreenServices& screen, int page, const std::filesystem::path& file,
                        std::string& error) {
    std::vector<png_byte> image = rgbImage(screen, page);
    std::vector<png_bytep> rows(kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        rows[y] = &image[static_cast<std::size_t>(y) * kScreenWidth * kChannels];

    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    PngFailure failure;
    const bool encoded = encode(out, rows, failure);
    const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
    int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (encoded && flushed && closed) return true;
    if (flushed) writeError = errno;  // the close failed: its reason, not the flush's
    error = !encoded ? std::string(failure.message) : std::string(std::strerror(writeError));
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return false;
}

bool writeScreenshotPng(const ScreenServices& screen, const std::filesystem::path& file,
                        std::string& error) {
    return writeScreenshotPng(screen, screen.shownPage(), file, error);
}

}  // namespace caelomap
