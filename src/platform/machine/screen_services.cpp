// The emulated EGA display on an in-memory frame buffer: one byte per pixel
// holding its attribute, two pages, the palette, the viewport, the text cells
// and the line entry.
#include "platform/machine/screen_services.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/machine/cp437_font.h"
#include "platform/machine/cp437_text.h"
#include "platform/machine/rounding.h"
#include "platform/text/utf8.h"

namespace caelomap {

namespace {

constexpr int kPixelCount = kScreenWidth * kScreenHeight;
constexpr int kLastRow = kTextRows;

constexpr unsigned char kFirstPrintable = 32;

// Circles whose size or centre is beyond this are not drawn at all.
constexpr double kLargestCircleMeasure = 1.0e6;

// The pixels of one glyph row as byte masks (0xFF where the bit is set, bit 7
// leftmost), so that a text cell is written eight bytes at a time.
using CellRowMask = std::array<std::uint8_t, kCellSize>;
constexpr std::array<CellRowMask, 256> makeCellRowMasks() {
    std::array<CellRowMask, 256> masks{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int gx = 0; gx < kCellSize; ++gx) {
            masks[bits][gx] = ((bits >> (kCellSize - 1 - gx)) & 1) ? 0xFF : 0x00;
        }
    }
    return masks;
}
constexpr std::array<CellRowMask, 256> kCellRowMasks = makeCellRowMasks();

int clampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

std::array<std::uint8_t, kPaletteSize> defaultEgaPalette() {
    return {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}

ScreenServices::ScreenServices(DisplayBackend& backend)
    : backend_(backend), palette_(defaultEgaPalette()) {}

ScreenServices::Page::Page()
    : pixels_(static_cast<std::uint8_t*>(std::calloc(kPixelCount, sizeof(std::uint8_t)))) {
    if (!pixels_) throw std::bad_alloc();
}

void ScreenServices::setTextGrid(int columns, int rows) {
    // The grid is fixed at 80 x 43; the call only homes the cursor.
    (void)columns;
    (void)rows;
    moveCursor(1, 1, cursorShown_);
}

void ScreenServices::setGraphicsPages(int active, int visual) {
    const int newVisual = visual & 1;
    activePage_ = active & 1;
    if (newVisual == visualPage_) return;
    visualPage_ = newVisual;
    ++pictureVersion_;
    backend_.visualPageChanged(*this);
}

void ScreenServices::setPaletteEntry(int attribute, int colour) {
    if (attribute < 0 || attribute >= kPaletteSize || colour < 0 || colour >= kEgaColourCount)
        return;
    palette_[attribute] = static_cast<std::uint8_t>(colour);
    ++pictureVersion_;
}

void ScreenServices::setViewport(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    viewport_ = Viewport{clampInt(x1, 0, kScreenWidth - 1), clampInt(y1, 0, kScreenHeight - 1),
                         clampInt(x2, 0, kScreenWidth - 1), clampInt(y2, 0, kScreenHeight - 1)};
}

void ScreenServices::clearScreen() {
    std::uint8_t* const page = pages_[activePage_].data();
    for (int y = viewport_.y1; y <= viewport_.y2; ++y) {
        std::uint8_t* const row = page + y * kScreenWidth;
        std::fill(row + viewport_.x1, row + viewport_.x2 + 1, std::uint8_t{0});
    }
    touchPage(activePage_);
    moveCursor(1, 1, cursorShown_);
}

int ScreenServices::pixelAt(int page, int x, int y) const {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return -1;
    return pages_[page & 1][y * kScreenWidth + x];
}

void ScreenServices::drawBox(int x1, int y1, int x2, int y2, int colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Only the part of each side that lies in the viewport is painted: the
    // top and bottom as runs of a row, the left and right pixel by pixel.
    const int xa = std::max(x1, viewport_.x1), xb = std::min(x2, viewport_.x2);
    const int ya = std::max(y1, viewport_.y1), yb = std::min(y2, viewport_.y2);
    if (xa > xb || ya > yb) return;  // the box misses the viewport
    std::uint8_t* const pixels = pages_[activePage_].data();
    const auto attribute = static_cast<std::uint8_t>(colour & kAttributeMask);
    bool painted = false;
    for (const int y : {y1, y2}) {
        if (y < ya || y > yb) continue;  // this side is outside the viewport
        std::uint8_t* const row = pixels + y * kScreenWidth;
        std::fill(row + xa, row + xb + 1, attribute);
        painted = true;
    }
    for (const int x : {x1, x2}) {
        if (x < xa || x > xb) continue;
        for (int y = ya; y <= yb; ++y) pixels[y * kScreenWidth + x] = attribute;
        painted = true;
    }
    if (painted) touchPage(activePage_);
}

void ScreenServices::drawBox(int x1, int y1, int x2, int y2) {
    drawBox(x1, y1, x2, y2, textColour_);
}

void ScreenServices::drawCircle(double x, double y, double r, int colour) {
    if (!(std::fabs(x) <= kLargestCircleMeasure && std::fabs(y) <= kLargestCircleMeasure &&
          r >= 0 && r <= kLargestCircleMeasure)) {
        return;
    }
    const int cx = roundToInt(x);
    const int cy = roundToInt(y);
    const double rx = r;
    const double ry = r * kCircleAspect;
    if (rx < 0.5) {
        setPixel(cx, cy, colour);
        return;
    }
    // The outline is sampled once per column and once per row, each half
    // mirrored: column samples close the flat parts, row samples the steep
    // ones, so together the curve has no gaps. Only the columns and rows the
    // viewport shows are visited.
    const int firstColumn = std::max(roundToInt(std::ceil(-rx)), viewport_.x1 - cx);
    const int lastColumn = std::min(roundToInt(std::floor(rx)), viewport_.x2 - cx);
    for (int dx = firstColumn; dx <= lastColumn; ++dx) {
        const double t = dx / rx;
        const int dy = roundToInt(ry * std::sqrt(std::max(0.0, 1.0 - t * t)));
        setPixel(cx + dx, cy - dy, colour);
        setPixel(cx + dx, cy + dy, colour);
    }
    if (ry < 0.5) return;
    const int firstRow = std::max(roundToInt(std::ceil(-ry)), viewport_.y1 - cy);
    const int lastRow = std::min(roundToInt(std::floor(ry)), viewport_.y2 - cy);
    for (int dy = firstRow; dy <= lastRow; ++dy) {
        const double t = dy / ry;
        const int dx = roundToInt(rx * std::sqrt(std::max(0.0, 1.0 - t * t)));
        setPixel(cx - dx, cy + dy, colour);
        setPixel(cx + dx, cy + dy, colour);
    }
}

void ScreenServices::floodFill(int x, int y, int paint, int border) {
    const int borderAttribute = border & kAttributeMask;
    if (!insideViewport(x, y) || readPixel(x, y) == borderAttribute) return;
    auto& page = pages_[activePage_];
    const auto paintAttribute = static_cast<std::uint8_t>(paint & kAttributeMask);

    // Scan-line fill with an explicit stack; the visited mask keeps it finite
    // when the paint equals the region's own colour.
    std::vector<std::uint8_t> visited(kPixelCount, 0);
    auto fillable = [&](int px, int py) {
        const int i = py * kScreenWidth + px;
        return insideViewport(px, py) && !visited[i] && page[i] != borderAttribute;
    };
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        if (!fillable(sx, sy)) continue;
        int left = sx;
        while (fillable(left - 1, sy)) --left;
        int right = sx;
        while (fillable(right + 1, sy)) ++right;
        for (int px = left; px <= right; ++px) {
            const int i = sy * kScreenWidth + px;
            visited[i] = 1;
            page[i] = paintAttribute;
        }
        for (int ny : {sy - 1, sy + 1}) {
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool open = fillable(px, ny);
                if (open && !inRun) stack.emplace_back(px, ny);
                inRun = open;
            }
        }
    }
    touchPage(activePage_);
}

void ScreenServices::setTextColour(int attribute) { textColour_ = attribute & kAttributeMask; }

void ScreenServices::moveCursor(int row, int column, bool shown) {
    if (shown || cursorShown_) ++pictureVersion_;  // the cursor mark is part of the picture
    cursorRow_ = clampInt(row, 1, kTextRows);
    cursorColumn_ = clampInt(column, 1, kTextColumns);
    cursorShown_ = shown;
    wrapPending_ = false;
}

void ScreenServices::showCursorMark(bool shown) {
    if (shown != cursorShown_) ++pictureVersion_;
    cursorShown_ = shown;
}

void ScreenServices::moveCursor(int row, int column, bool shown, int firstScanLine,
                                int lastScanLine) {
    moveCursor(row, column, shown);
    cursorFirstScanLine_ = clampInt(firstScanLine, 0, kCellSize - 1);
    cursorLastScanLine_ = clampInt(lastScanLine, 0, kCellSize - 1);
}

void ScreenServices::writeCell(int row, int column, unsigned char code) {
    const Glyph& glyph = kCp437Font[code];
    auto& page = pages_[activePage_];
    const int x0 = (column - 1) * kCellSize;
    const int y0 = (row - 1) * kCellSize;
    const auto colour = static_cast<std::uint8_t>(textColour_);
    std::uint8_t* const cellTop = &page[y0 * kScreenWidth + x0];
    for (int gy = 0; gy < kCellSize; ++gy) {
        // The row is built apart from the page, so it is copied in one go.
        const CellRowMask& mask = kCellRowMasks[glyph[gy]];
        CellRowMask pixels;
        for (int gx = 0; gx < kCellSize; ++gx) pixels[gx] = mask[gx] & colour;
        std::memcpy(cellTop + gy * kScreenWidth, pixels.data(), pixels.size());
    }
    touchPage(activePage_);
}

void ScreenServices::putCharacter(unsigned char code) {
    if (wrapPending_) {
        cursorRow_ = std::min(cursorRow_ + 1, kLastRow);
        cursorColumn_ = 1;
        wrapPending_ = false;
    }
    writeCell(cursorRow_, cursorColumn_, code);
    if (cursorColumn_ == kTextColumns) {
        wrapPending_ = true;
    } else {
        ++cursorColumn_;
    }
}

void ScreenServices::lineEnd() {
    // The bottom row never scrolls: a line end there returns to its column 1.
    cursorRow_ = std::min(cursorRow_ + 1, kLastRow);
    cursorColumn_ = 1;
    wrapPending_ = false;
}

void ScreenServices::writeText(std::string_view text, bool endLine) {
    for (char c : text) putCharacter(static_cast<unsigned char>(c));
    if (endLine) lineEnd();
}

void ScreenServices::tabTo(int column) {
    cursorColumn_ = clampInt(column, 1, kTextColumns);
    wrapPending_ = false;
}

void ScreenServices::writeNumber(std::string_view pattern, double value) {
    writeText(formatNumber(pattern, value), false);
}

void ScreenServices::writeNumber(double value) { writeText(formatPlainNumber(value), false); }

void ScreenServices::eraseLastCharacter() {
    if (wrapPending_) {
        wrapPending_ = false;
    } else if (cursorColumn_ > 1) {
        --cursorColumn_;
    } else {
        return;
    }
    writeCell(cursorRow_, cursorColumn_, ' ');
}

namespace {

// One character of a line being typed: a code-page-437 byte, or the UTF-8 of
// a character outside it.
struct TypedUnit {
    std::string bytes;
    bool unicode = false;
};

// The line as it is returned: the bytes as typed, or UTF-8 once a character
// outside the code page is in it.
std::string entryText(const std::vector<TypedUnit>& units) {
    const bool anyUnicode =
        std::any_of(units.begin(), units.end(), [](const TypedUnit& u) { return u.unicode; });
    std::string text;
    for (const TypedUnit& u : units) {
        const auto byte = static_cast<unsigned char>(u.bytes[0]);
        text += (anyUnicode && !u.unicode && byte >= 0x80) ? cp437ToUtf8(byte) : u.bytes;
    }
    return text;
}

// A recalled text as the units that typed it.
std::vector<TypedUnit> unitsOf(const std::string& text) {
    std::vector<TypedUnit> units;
    if (isWellFormedUtf8(text)) {
        for (std::size_t i = 0; i < text.size();) {
            const Utf8Character c = firstUtf8Character(std::string_view(text).substr(i));
            units.push_back({text.substr(i, c.length), c.length > 1});
            i += c.length;
        }
    } else {
        for (const char byte : text) units.push_back({std::string(1, byte), false});
    }
    return units;
}

unsigned char shownCode(const TypedUnit& unit) {
    if (!unit.unicode) return static_cast<unsigned char>(unit.bytes[0]);
    return cp437CodeFor(decodeUtf8(unit.bytes).front());
}

}  // namespace

// One unit typed in: echoed, unless the row is full (then refused with a
// beep, so that the echo never wraps). False when it was refused.
bool ScreenServices::echoUnit(const std::string& bytes, bool unicode) {
    if (wrapPending_) {
        beep();
        return false;
    }
    putCharacter(shownCode({bytes, unicode}));
    if (cursorShown_) ++pictureVersion_;  // the mark moved on
    return true;
}

std::optional<std::string> ScreenServices::readEntryLine(const EntryLineOptions& options) {
    std::vector<TypedUnit> typed;
    const auto changed = [&] {
        if (options.onChange) options.onChange(entryText(typed));
    };
    for (;;) {
        const KeyToken key = pollKey();
        if (options.lastKey != nullptr) *options.lastKey = key;
        if (options.recallOnUp != nullptr && typed.empty() && key == extendedKey(kScanUp)) {
            for (TypedUnit& unit : unitsOf(*options.recallOnUp)) {
                if (typed.size() >= options.maxLength || !echoUnit(unit.bytes, unit.unicode)) break;
                typed.push_back(std::move(unit));
            }
            changed();
            continue;
        }
        if (options.unicode && isUnicodeKey(key)) {
            if (typed.size() < options.maxLength && echoUnit(std::string(unicodeOf(key)), true)) {
                typed.push_back({std::string(unicodeOf(key)), true});
                changed();
            }
            continue;
        }
        if (key.size() != 1) continue;  // no key, or an extended key
        const auto c = static_cast<unsigned char>(key[0]);
        if (key[0] == kKeyEnter) return entryText(typed);
        if (key[0] == kKeyEsc && options.escCancels) return std::nullopt;
        if (key[0] == kKeyBackspace) {
            if (!typed.empty()) {
                typed.pop_back();
                eraseLastCharacter();
                if (cursorShown_) ++pictureVersion_;  // the mark moved back
                changed();
            }
            continue;
        }
        if (c < kFirstPrintable || c > options.lastAccepted || typed.size() >= options.maxLength)
            continue;
        if (echoUnit(key, false)) {
            typed.push_back({key, false});
            changed();
        }
    }
}

float ScreenServices::readNumber(std::string_view prompt) {
    // The entry is typed at a visible cursor mark; afterwards the mark is
    // shown or hidden as it was before.
    const bool markWasShown = cursorShown_;
    for (;;) {
        writeText(prompt, false);
        showCursorMark(true);
        const Parsed<float> number = parseNumberEntry(readEntryLine().value());
        showCursorMark(markWasShown);
        if (number) return *number;
        lineEnd();
        writeText("Redo from start", true);
    }
}

KeyToken ScreenServices::pollKey() { return backend_.pollKey(*this); }

KeyToken ScreenServices::pollKeyBetweenSteps() { return backend_.pollKeyBetweenSteps(*this); }

void ScreenServices::keepAlive() { backend_.keepAlive(*this); }

void ScreenServices::setCaption(const std::string& caption) {
    caption_ = caption;
    backend_.captionChanged(caption);
}

void ScreenServices::beep() {
    ++beepCount_;
    backend_.beep();
}

std::vector<std::uint8_t> ScreenServices::copyDisplayPlane(int page) const {
    std::vector<std::uint8_t> plane(kPlaneBytes, 0);
    const auto& pixels = pages_[page & 1];
    for (int i = 0; i < kPixelCount; ++i) {
        if (pixels[i] & 1) plane[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    return plane;
}

namespace {

// Eight pixels at a time, as one little-endian 64-bit word whose lowest byte
// is the leftmost pixel.
static_assert(std::endian::native == std::endian::little);
static_assert(kScreenWidth % 8 == 0);
constexpr std::uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
// Gathers the low bit of byte i into bit 63 - i: byte 0 becomes the top bit
// of the top byte, as the leftmost pixel is the top bit of a plane byte.
constexpr std::uint64_t kGatherBits = 0x8040201008040201ULL;
constexpr int kTopByteShift = 56;

// 1 in each byte of `pixels` that is not 0, else 0.
std::uint64_t nonZeroBytes(std::uint64_t pixels) {
    return ((((pixels & kLowSevenBits) + kLowSevenBits) | pixels) >> 7) & kLowBits;
}

// The flags of nonZeroBytes as a plane byte, the first pixel in the top bit.
std::uint8_t packFlags(std::uint64_t flags) {
    return static_cast<std::uint8_t>((flags * kGatherBits) >> kTopByteShift);
}

}  // namespace

std::vector<std::uint8_t> ScreenServices::paintNonBackgroundAndCopyPlane(int colour) {
    const auto attribute = static_cast<std::uint8_t>(colour & kAttributeMask);
    const std::uint8_t planeMask = (attribute & 1) != 0 ? 0xFF : 0x00;
    std::vector<std::uint8_t> plane(kPlaneBytes);
    std::uint8_t* pixels = pages_[activePage_].data();
    // Held apart from the vector, whose bookkeeping the byte stores could
    // otherwise touch for all the compiler knows.
    std::uint8_t* const planeBytes = plane.data();
    std::uint64_t painted = 0;  // a flag of every word that held a pixel
    for (int i = 0; i < kPlaneBytes; ++i, pixels += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, pixels, sizeof word);
        const std::uint64_t flags = nonZeroBytes(word);
        word = flags * attribute;  // an attribute fits in a byte without carrying
        std::memcpy(pixels, &word, sizeof word);
        planeBytes[i] = packFlags(flags) & planeMask;
        painted |= flags;
    }
    if (painted != 0) touchPage(activePage_);
    return plane;
}

}  // namespace caelomap
