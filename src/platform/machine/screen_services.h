// The emulated EGA display: two pages of 640 x 350 colour attributes, a
// 16-entry palette onto the 64 EGA colours, a clipping viewport, an 80 x 43
// grid of opaque 8 x 8 text cells with text colour and cursor, and the
// keyboard. This is the one place that knows about pixels, pages, palette and
// text cells; backends only read the pages out and feed keys in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/display_backend.h"
#include "platform/machine/key_tokens.h"
#include "platform/machine/number_text.h"

namespace caelomap {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kPageCount = 2;
constexpr int kPaletteSize = 16;
constexpr int kAttributeMask = kPaletteSize - 1;  // attributes are 4 bits
constexpr int kEgaColourCount = 64;
constexpr int kCellSize = 8;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 43;
constexpr int kPlaneBytesPerRow = kScreenWidth / 8;             // 80
constexpr int kPlaneBytes = kPlaneBytesPerRow * kScreenHeight;  // 28 000

// Code-page-437 characters the program writes beyond printable ASCII.
constexpr char kCharRightPointer = '\x10';  // 16 (right-pointing triangle)
constexpr char kCharLeftPointer = '\x11';   // 17 (left-pointing triangle)
constexpr char kCharUpDownArrow = '\x12';   // 18 (up-down arrow)
constexpr char kCharCross = '\xC5';         // 197 (box-drawing cross)
constexpr char kCharDegree = '\xF8';        // 248 (degree sign)

// EGA colour number (6-bit rgbRGB) to 8-bit channel levels 0x00, 0x55, 0xAA, 0xFF.
struct Rgb {
    std::uint8_t r, g, b;
};
Rgb egaColourToRgb(int egaColour);

// The power-on palette of the 640 x 350 mode.
std::array<std::uint8_t, kPaletteSize> defaultEgaPalette();

// The pixel aspect of drawCircle: a vertical radius of r x this value looks as
// tall as r is wide on the 4:3 monitor (350 / 640 x 4 / 3).
constexpr double kCircleAspect = 350.0 / 640.0 * 4.0 / 3.0;

// How ScreenServices::readEntryLine takes keys. The defaults are readNumber's.
struct EntryLineOptions {
    // Characters from the space up to this code are echoed and kept; the
    // other single-character keys are ignored without a sound. 126 is
    // printable ASCII, 255 lets in the code-page-437 letters too.
    unsigned char lastAccepted = '~';
    // Characters past this many are ignored without a sound.
    std::size_t maxLength = std::string::npos;
    // Esc ends the entry with nothing; otherwise it is ignored.
    bool escCancels = false;
    // If set, every key polled is stored here in turn, so that it holds the
    // last one, even when the entry never ends.
    KeyToken* lastKey = nullptr;
    // Typed characters outside code page 437 (unicodeKey) are kept too,
    // shown with their glyph or a stand-in (cp437CodeFor). Once one is in,
    // the text comes back as UTF-8, the code page's characters turned into
    // theirs; until then it is the bytes as typed.
    bool unicode = false;
    // If set, Up at an empty entry types this text in, as it was returned.
    const std::string* recallOnUp = nullptr;
    // If set, called with the text after each character typed or taken back.
    std::function<void(const std::string&)> onChange;
};

class ScreenServices {
public:
    explicit ScreenServices(DisplayBackend& backend);

    // --- The operations the program uses ---
    // The grid is always 80 x 43; the call homes the cursor.
    void setTextGrid(int columns, int rows);
    // Page contents are kept. The backend hears of it (visualPageChanged)
    // only when the shown page changes.
    void setGraphicsPages(int active, int visual);
    // Attributes outside 0-15 and colours outside 0-63 are ignored.
    void setPaletteEntry(int attribute, int colour);
    // Corners in any order, clamped to the screen.
    void setViewport(int x1, int y1, int x2, int y2);
    // Fills the viewport of the active page with 0 and homes the cursor.
    void clearScreen();
    // Both are inline: the chart's loops call them for every dot.
    void plotPixel(int x, int y, int colour) { setPixel(x, y, colour); }
    int readPixel(int x, int y) const {
        return insideViewport(x, y) ? pages_[activePage_][y * kScreenWidth + x] : -1;
    }
    // plotPixel where readPixel finds background (0), with one viewport
    // test: how the dotted grid and the figure lines paint.
    void plotPixelOnBackground(int x, int y, int colour) {
        if (!insideViewport(x, y)) return;
        std::uint8_t& pixel = pages_[activePage_][y * kScreenWidth + x];
        if (pixel != 0) return;
        pixel = static_cast<std::uint8_t>(colour & kAttributeMask);
        touchPage(activePage_);
    }
    // plotPixelOnBackground for each point (xs[i], ys[i]) in turn, with the
    // viewport and the page looked up once: the grid paints its dots a row
    // at a time. The two lists have the same length.
    void plotPixelsOnBackground(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys,
                                int colour) {
        const Viewport v = viewport_;
        std::uint8_t* const page = pages_[activePage_].data();
        const auto attribute = static_cast<std::uint8_t>(colour & kAttributeMask);
        std::uint64_t painted = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const int x = xs[i];
            const int y = ys[i];
            if (x < v.x1 || x > v.x2 || y < v.y1 || y > v.y2) continue;
            std::uint8_t& pixel = page[y * kScreenWidth + x];
            if (pixel != 0) continue;
            pixel = attribute;
            ++painted;
        }
        if (activePage_ == visualPage_) pictureVersion_ += painted;
    }
    void drawBox(int x1, int y1, int x2, int y2, int colour);
    void drawBox(int x1, int y1, int x2, int y2);  // in the current text colour
    // Ellipse outline around the rounded centre: horizontal radius r, vertical
    // r x kCircleAspect; closed for a 4-connected fill. A negative radius, or
    // one or a centre beyond a million pixels, draws nothing.
    void drawCircle(double x, double y, double r, int colour);
    // Paints the 4-connected region of non-border pixels around the seed,
    // within the viewport; a seed on the border or outside does nothing.
    void floodFill(int x, int y, int paint, int border);
    void setTextColour(int attribute);
    void moveCursor(int row, int column, bool shown);
    void moveCursor(int row, int column, bool shown, int firstScanLine, int lastScanLine);
    // Text is not clipped by the viewport. A character written into column 80
    // leaves the cursor there; the next one goes to column 1 of the next row,
    // and a line end then moves only once. Row 43 never scrolls: wrapping or
    // a line end there returns to its column 1.
    void writeText(std::string_view text, bool endLine);
    void tabTo(int column);  // moves the cursor only; nothing is written
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    // A value too wide for its pattern fills the pattern's width with "*".
    void writeNumber(std::string_view pattern, double value);
    void writeNumber(double value);  // the plain form: a blank (or "-"), the digits, a blank
    // Reads a line typed at the cursor: accepted characters are echoed in
    // the text colour up to column 80 (one beyond it is refused with a beep,
    // so the echo never wraps); Backspace erases the last one, and does
    // nothing when none is typed; extended keys are ignored. Enter returns
    // the text, Esc nothing if the options let it cancel. The cursor mark is
    // left as the caller set it.
    std::optional<std::string> readEntryLine(const EntryLineOptions& options = {});
    // Blanks the character before the cursor and steps back onto it; at
    // column 1 nothing happens. After a character written into column 80 it
    // is that one.
    void eraseLastCharacter();
    // readEntryLine with the defaults, at a visible cursor mark. Not one
    // number: "Redo from start" and again.
    float readNumber(std::string_view prompt);
    KeyToken pollKey();
    // A poll between the steps of a finite piece of work (see DisplayBackend).
    KeyToken pollKeyBetweenSteps();
    // While the program waits for something else (see DisplayBackend).
    void keepAlive();
    void beep();
    // The chart's caption for the window's title bar; kept for tests.
    void setCaption(const std::string& caption);
    const std::string& caption() const { return caption_; }
    // One bit plane of a page: 350 rows x 80 bytes, top bit leftmost.
    std::vector<std::uint8_t> copyDisplayPlane(int page = 0) const;
    // Paints every pixel of the active page that is not background in
    // `colour`, over the whole screen whatever the viewport, and returns
    // copyDisplayPlane of the active page as it then is: one pass over the
    // page where plotPixel over each pixel and a copy would take two.
    std::vector<std::uint8_t> paintNonBackgroundAndCopyPlane(int colour);

    // --- Read-only views for backends and tests ---
    int activePage() const { return activePage_; }
    int shownPage() const { return visualPage_; }
    int textColour() const { return textColour_; }
    bool cursorShown() const { return cursorShown_; }
    int cursorFirstScanLine() const { return cursorFirstScanLine_; }
    int cursorLastScanLine() const { return cursorLastScanLine_; }
    int paletteEntry(int attribute) const { return palette_[attribute & 15]; }
    const std::array<std::uint8_t, kPaletteSize>& palette() const { return palette_; }
    // The clipping rectangle of setViewport, corners included.
    struct Viewport {
        int x1, y1, x2, y2;
    };
    Viewport viewport() const { return viewport_; }
    // Attributes of a page, row by row.
    const std::uint8_t* pagePixels(int page) const { return pages_[page & 1].data(); }
    int pixelAt(int page, int x, int y) const;  // ignores the viewport
    int beepCount() const { return beepCount_; }
    // Grows every time the shown picture may have changed (pixels of the shown
    // page, the palette, the page pairing, or the cursor mark).
    std::uint64_t pictureVersion() const { return pictureVersion_; }
    DisplayBackend& backend() const { return backend_; }

private:
    // The attributes of one page, all background to begin with. The memory
    // comes zeroed from the system, so the parts of a page never drawn on
    // cost nothing: a headless run that shows one page never touches the
    // other.
    class Page {
    public:
        Page();
        std::uint8_t* data() { return pixels_.get(); }
        const std::uint8_t* data() const { return pixels_.get(); }
        std::uint8_t& operator[](int i) { return pixels_[static_cast<std::size_t>(i)]; }
        std::uint8_t operator[](int i) const { return pixels_[static_cast<std::size_t>(i)]; }

    private:
        struct Release {
            void operator()(std::uint8_t* pixels) const { std::free(pixels); }
        };
        std::unique_ptr<std::uint8_t[], Release> pixels_;
    };

    bool insideViewport(int x, int y) const {
        return x >= viewport_.x1 && x <= viewport_.x2 && y >= viewport_.y1 && y <= viewport_.y2;
    }
    void touchPage(int page) {
        if (page == visualPage_) ++pictureVersion_;
    }
    // Clipped to the viewport.
    void setPixel(int x, int y, int colour) {
        if (!insideViewport(x, y)) return;
        pages_[activePage_][y * kScreenWidth + x] =
            static_cast<std::uint8_t>(colour & kAttributeMask);
        touchPage(activePage_);
    }
    void writeCell(int row, int column, unsigned char code);
    void putCharacter(unsigned char code);
    bool echoUnit(const std::string& bytes, bool unicode);
    void showCursorMark(bool shown);  // the mark alone, where the cursor stands
    void lineEnd();

    DisplayBackend& backend_;
    std::array<Page, kPageCount> pages_;
    std::array<std::uint8_t, kPaletteSize> palette_{};
    Viewport viewport_{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    int activePage_ = 0;
    int visualPage_ = 0;
    int textColour_ = 7;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    bool cursorShown_ = false;
    int cursorFirstScanLine_ = 6;
    int cursorLastScanLine_ = 7;
    // The last character went into column 80: the next one starts the next
    // row, and a line end moves only once.
    bool wrapPending_ = false;
    int beepCount_ = 0;
    std::string caption_;
    std::uint64_t pictureVersion_ = 1;
};

}  // namespace caelomap
