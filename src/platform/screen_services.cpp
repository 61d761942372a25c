// The emulated EGA display on an in-memory frame buffer: one byte per pixel
// holding its attribute, two pages, the palette, the viewport, the text cells
// and the number entry line.
#include "platform/screen_services.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/cp437_font.h"
#include "platform/rounding.h"

namespace caelomap {

namespace {

constexpr int kEgaColourMask = kEgaColourCount - 1;
constexpr std::uint8_t kHighChannel = 0xAA;  // the primary bits 0-2
constexpr std::uint8_t kLowChannel = 0x55;   // the secondary bits 3-5
constexpr int kPixelCount = kScreenWidth * kScreenHeight;
constexpr int kLastRow = kTextRows;

constexpr char kKeyEnter = '\r';
constexpr char kKeyBackspace = '\b';
constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kLastPrintable = 126;

// Single-precision numbers print with up to seven significant digits.
constexpr int kPlainDigits = 7;
constexpr char kTooWideMark = '*';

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

// printf into a std::string, sized to fit.
template <typename... Args>
std::string formatted(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string out(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<std::size_t>(std::max(length, 0)));
    return out;
}

// The significant digits (trailing zeros dropped) and the decimal exponent of
// a positive float rounded to seven digits: 1234.5 gives "12345", 3.
std::pair<std::string, int> significantDigits(float magnitude) {
    const std::string e = formatted("%.*e", kPlainDigits - 1, static_cast<double>(magnitude));
    const std::size_t ePos = e.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (e[i] != '.') digits += e[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return {digits, std::atoi(e.c_str() + ePos + 1)};
}

std::string exponentForm(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
}

std::string fixedForm(const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        std::string out(1, '.');
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        return out + digits;
    }
    if (count <= exponent + 1)
        return digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
}

// A non-negative value with exactly `decimals` digits after the point, as
// printf's "%.*f" writes it: printf rounds the exact binary value, an exact
// half to even. Whole numbers, which the status row and the grid labels
// mostly show, are written without printf; they have no digits to round.
std::string fixedDigits(double magnitude, int decimals) {
    constexpr double kExactWholeLimit =
        9007199254740992.0;  // 2^53: every whole double below is exact
    if (!(magnitude < kExactWholeLimit && magnitude == std::floor(magnitude))) {
        return formatted("%.*f", decimals, magnitude);
    }
    std::string digits = std::to_string(static_cast<long long>(magnitude));
    if (decimals > 0) {
        digits += '.';
        digits.append(static_cast<std::size_t>(decimals), '0');
    }
    return digits;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the shape of a number: optional sign, digits with at most one point
// (at least one digit), optional exponent with its own digits.
bool hasNumberShape(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int mantissaDigits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            ++mantissaDigits;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return false;
    if (i == s.size()) return true;
    if (s[i] != 'E' && s[i] != 'e') return false;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    return i > exponentStart && i == s.size();
}

// True when a well-formed number that from_chars found out of range is too
// large (rather than too small): its first significant digit stands at or
// above the units position once the exponent is applied.
bool overflowsRange(std::string_view s) {
    long exponent = 0;
    const std::size_t ePos = s.find_first_of("Ee");
    if (ePos != std::string_view::npos) {
        std::string_view e = s.substr(ePos + 1);
        const bool negative = !e.empty() && e[0] == '-';
        if (!e.empty() && (e[0] == '-' || e[0] == '+')) e.remove_prefix(1);
        for (char c : e) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        if (negative) exponent = -exponent;
    }
    const std::string_view mantissa = s.substr(0, ePos);
    long position = 0;  // power of ten of the first nonzero digit, before the exponent
    const std::size_t pointPos = mantissa.find('.');
    const std::size_t intEnd = pointPos == std::string_view::npos ? mantissa.size() : pointPos;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (!isDigit(mantissa[i]) || mantissa[i] == '0') continue;
        position = i < intEnd ? static_cast<long>(intEnd - i) - 1 : -static_cast<long>(i - intEnd);
        break;
    }
    return position + exponent >= 0;
}

}  // namespace

Rgb egaColourToRgb(int egaColour) {
    const int c = egaColour & kEgaColourMask;
    auto level = [c](int highBit, int lowBit) {
        return static_cast<std::uint8_t>(((c >> highBit) & 1) * kHighChannel +
                                         ((c >> lowBit) & 1) * kLowChannel);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

std::array<std::uint8_t, kPaletteSize> defaultEgaPalette() {
    return {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}

std::string formatNumber(std::string_view pattern, double value) {
    const std::size_t pointPos = pattern.find('.');
    const bool hasPoint = pointPos != std::string_view::npos;
    const auto intPositions = static_cast<std::size_t>(
        std::count(pattern.begin(),
                   hasPoint ? pattern.begin() + static_cast<long>(pointPos) : pattern.end(), '#'));
    const int decimals =
        hasPoint ? static_cast<int>(std::count(pattern.begin() + static_cast<long>(pointPos),
                                               pattern.end(), '#'))
                 : 0;
    const std::string tooWide(pattern.size(), kTooWideMark);
    if (!std::isfinite(value)) return tooWide;

    const std::string digits = fixedDigits(std::fabs(value), decimals);
    const bool negative = value < 0 && digits.find_first_of("123456789") != std::string::npos;
    std::string intPart = digits.substr(0, digits.find('.'));
    const std::string fraction = hasPoint ? digits.substr(digits.find('.') + 1) : std::string();
    const std::size_t signWidth = negative ? 1 : 0;
    if (hasPoint && intPart == "0" && signWidth + 1 > intPositions) intPart.clear();
    if (intPart.size() + signWidth > intPositions) return tooWide;

    std::string out(intPositions - intPart.size() - signWidth, ' ');
    if (negative) out += '-';
    out += intPart;
    if (hasPoint) out += "." + fraction;
    return out;
}

std::string formatPlainNumber(double value) {
    if (std::isnan(value)) return " NaN ";
    const char sign = value < 0 ? '-' : ' ';
    if (!(std::fabs(value) <= FLT_MAX)) return std::string(1, sign) + "Inf ";
    const float magnitude = std::fabs(static_cast<float>(value));
    if (magnitude == 0.0f) return " 0 ";
    const auto [digits, exponent] = significantDigits(magnitude);
    const int decimalsNeeded = static_cast<int>(digits.size()) - 1 - exponent;
    const bool fixed = exponent < kPlainDigits && decimalsNeeded <= kPlainDigits;
    return std::string(1, sign) +
           (fixed ? fixedForm(digits, exponent) : exponentForm(digits, exponent)) + " ";
}

bool parseNumberEntry(std::string_view text, float& value) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        value = 0.0f;
        return true;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!hasNumberShape(text)) return false;

    std::string_view body = text;
    if (body[0] == '+') body.remove_prefix(1);  // from_chars takes no plus sign
    double d = 0.0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), d);
    if (end != body.data() + body.size()) return false;
    if (error == std::errc::result_out_of_range) {
        if (overflowsRange(body)) return false;
        d = body[0] == '-' ? -0.0 : 0.0;  // too small for any float: zero
    } else if (error != std::errc()) {
        return false;
    }
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    value = static_cast<float>(d);
    return true;
}

ScreenServices::ScreenServices(DisplayBackend& backend)
    : backend_(backend), palette_(defaultEgaPalette()) {
    for (auto& page : pages_) page.assign(kPixelCount, 0);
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
    auto& page = pages_[activePage_];
    for (int y = viewport_.y1; y <= viewport_.y2; ++y) {
        auto row = page.begin() + y * kScreenWidth;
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

std::string ScreenServices::readEntryLine() {
    std::string typed;
    for (;;) {
        const KeyToken key = pollKey();
        if (key.size() != 1) continue;  // no key, or an extended key
        const auto c = static_cast<unsigned char>(key[0]);
        if (key[0] == kKeyEnter) return typed;
        if (key[0] == kKeyBackspace) {
            if (!typed.empty()) {
                typed.pop_back();
                eraseLastCharacter();
            }
        } else if (c >= kFirstPrintable && c <= kLastPrintable && !wrapPending_) {
            // Typing stops at column 80: the echo never wraps.
            typed += key[0];
            putCharacter(c);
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
        float value = 0.0f;
        const bool isNumber = parseNumberEntry(readEntryLine(), value);
        showCursorMark(markWasShown);
        if (isNumber) return value;
        lineEnd();
        writeText("Redo from start", true);
    }
}

KeyToken ScreenServices::pollKey() { return backend_.pollKey(*this); }

KeyToken ScreenServices::pollKeyBetweenSteps() { return backend_.pollKeyBetweenSteps(*this); }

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

}  // namespace caelomap
