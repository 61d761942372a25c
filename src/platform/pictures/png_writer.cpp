// The screenshot through libpng. libpng reports errors by longjmp, so the
// code between setjmp and the end of the write keeps no objects that need
// destructors; the rows are prepared before.
#include "platform/pictures/png_writer.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include <png.h>

#include "platform/machine/screen_services.h"
#include "platform/pictures/visual_picture.h"
#include "platform/system/whole_file.h"

namespace caelomap {

namespace {

constexpr int kChannels = 3;
constexpr int kBitDepth = 8;

// The error callback fills this in and encodeRgbPng reads it after encode returns. The starting
// text is what remains when encode fails without the callback running, as when
// png_create_info_struct returns null.
struct PngFailure {
    char message[256] = "libpng error";
};

// libpng requires that an error handler does not return, so this one jumps back to the setjmp in
// encode. The message is copied first, cut to 255 characters if longer, because the jump leaves
// libpng's call behind.
void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// libpng hands over the encoded stream in pieces, in order; each goes on the end of the vector
// that encode passed to png_set_write_fn.
void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Encodes the rows into memory; false with the message on failure.
bool encode(std::vector<std::uint8_t>& out, int width, std::vector<png_bytep>& rows,
            PngFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first reached and 1 when onPngError jumps back here, so a missing info
    // struct and any later libpng error share one cleanup. On failure `out` may hold part of a
    // PNG, which encodeRgbPng drops.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    // The height is the number of row pointers, and the header must be set before png_write_info
    // sends it out.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(rows.size()),
                 kBitDepth, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeScreenshotPng(const ScreenServices& screen, int page, const std::filesystem::path& file,
                        std::string& error) {
    return writeRgbPng(pagePicture(screen, page), file, error);
}

std::optional<std::vector<std::uint8_t>> encodeRgbPng(const RgbPicture& picture,
                                                      std::string& error) {
    std::vector<png_byte> image(picture.pixels.size() * kChannels);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t c = picture.pixels[i];
        // Each cast keeps the low eight bits, so 0x1A2B3C becomes the bytes 1A, 2B, 3C.
        image[i * kChannels] = static_cast<png_byte>(c >> 16);
        image[i * kChannels + 1] = static_cast<png_byte>(c >> 8);
        image[i * kChannels + 2] = static_cast<png_byte>(c);
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
    // The row pointers point into `image`, which must stay alive and unresized until encode
    // returns. At width 640, row 2 starts at byte 2 * 640 * 3 = 3840.
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = &image[y * static_cast<std::size_t>(picture.width) * kChannels];
    PngFailure failure;
    std::vector<std::uint8_t> png;
    if (!encode(png, picture.width, rows, failure)) {
        error = failure.message;
        return std::nullopt;
    }
    return png;
}

bool writeRgbPng(const RgbPicture& picture, const std::filesystem::path& file, std::string& error) {
    const auto png = encodeRgbPng(picture, error);
    // Encoding finishes in memory before the file is touched, so a libpng failure skips the write
    // and leaves its message in `error`.
    return png && writeWholeFile(file, *png, error);
}

bool writeScreenshotPng(const ScreenServices& screen, const std::filesystem::path& file,
                        std::string& error) {
    return writeScreenshotPng(screen, screen.shownPage(), file, error);
}

}  // namespace caelomap
