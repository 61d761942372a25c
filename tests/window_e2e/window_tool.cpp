// The real-window test's eyes and hands on the X display:
//
//   window_tool shot WINDOW OUT.png        the window's picture scaled back to
//                                          640 x 350 (the middle of each shown
//                                          pixel, through the 4:3 letterbox)
//   window_tool raw WINDOW OUT.png         the window as it is, at its size
//   window_tool compare A.png B.png        exit 0 when the two 640 x 350
//                                          pictures are the same, allowing only
//                                          a text-cursor underline in one cell
//   window_tool point WINDOW X Y           the window position that shows
//                                          pixel (X, Y), as "wx wy"
//   window_tool close WINDOW               asks the window to close, as a
//                                          window manager's close button does
//   window_tool watch WINDOW SECONDS [X1 Y1 X2 Y2]
//                                          counts how often the picture (or the
//                                          given pixel rectangle) changes
//   window_tool tones FILE RATE            the tones in a recording of 16-bit
//                                          mono samples: one line per tone with
//                                          its length and frequency
//   window_tool sample IN.png OUT.png      a picture of any size (a screenshot
//                                          of the window's) scaled back to
//                                          640 x 350 as `shot` does
//   window_tool runs WINDOW REFERENCE.png  how many window pixels each emulated
//                                          column and row of REFERENCE (the
//                                          picture shown) fills unblended, and
//                                          the blended pixels between them;
//                                          exit 0 when every one has the same
//                                          size (its share of the blends
//                                          counted) and at most one blended
//                                          pixel stands between two
//   window_tool burst WINDOW KEY COUNT INTERVAL_MS X1 Y1 X2 Y2
//                                          presses KEY (an X key name, such
//                                          as F6) COUNT times, INTERVAL_MS
//                                          apart, and reports for each press
//                                          the milliseconds until the pixel
//                                          rectangle shows its change; KEY
//                                          must switch the rectangle between
//                                          two pictures
//
// WINDOW is an X window id in decimal or hex.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 350;
constexpr int kCellSize = 8;
constexpr int kCursorFirstLine = 6;  // the underline cursor covers a cell's last two lines
constexpr int kExitDifferent = 1;
constexpr int kExitUsage = 2;
constexpr const char* kUsage =
    "usage: window_tool shot|raw|compare|point|close|watch|tones|sample|runs|burst ...";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

struct Box {
    int x, y, w, h;
};

// Where the 4:3 picture stands in a window of the given size; the same rule
// as the program's window.
Box letterbox(int width, int height) {
    int w = width;
    int h = width * 3 / 4;
    if (h > height) {
        h = height;
        w = height * 4 / 3;
    }
    return Box{(width - w) / 2, (height - h) / 2, w, h};
}

// The window position that shows the middle of pixel (x, y).
void windowPoint(const Box& box, int x, int y, int& wx, int& wy) {
    wx = box.x + static_cast<int>((2LL * x + 1) * box.w / (2 * kWidth));
    wy = box.y + static_cast<int>((2LL * y + 1) * box.h / (2 * kHeight));
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "window_tool: %s\n", message.c_str());
    std::exit(kExitUsage);
}

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

DisplayHandle openDisplay() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) fail("cannot open the X display");
    return DisplayHandle(d);
}

Window parseWindow(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

Picture grab(Display* d, Window w) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) == 0) fail("no such window");
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) fail("cannot read the window's picture");
    Picture p;
    p.width = a.width;
    p.height = a.height;
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height);
    if (image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
        image->blue_mask == 0xFF && image->byte_order == LSBFirst) {
        // The usual 24-bit visual: the pixels can be copied row by row.
        for (int y = 0; y < p.height; ++y) {
            const char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
            for (int x = 0; x < p.width; ++x) {
                std::uint32_t v = 0;
                std::memcpy(&v, row + 4 * x, sizeof v);
                p.rgb[static_cast<std::size_t>(y) * p.width + x] = v & 0xFFFFFFu;
            }
        }
        XDestroyImage(image);
        return p;
    }
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const unsigned long v = XGetPixel(image, x, y);
            const auto channel = [v](unsigned long mask) {
                if (mask == 0) return 0u;
                int shift = 0;
                while (((mask >> shift) & 1u) == 0) ++shift;
                const unsigned long top = mask >> shift;
                return static_cast<unsigned>(((v & mask) >> shift) * 255u / top);
            };
            p.rgb[static_cast<std::size_t>(y) * p.width + x] = (channel(image->red_mask) << 16) |
                                                               (channel(image->green_mask) << 8) |
                                                               channel(image->blue_mask);
        }
    }
    XDestroyImage(image);
    return p;
}

// The emulated screen as the window shows it: each pixel read at the middle
// of the area that shows it.
Picture scaledBack(const Picture& window) {
    const Box box = letterbox(window.width, window.height);
    Picture p;
    p.width = kWidth;
    p.height = kHeight;
    p.rgb.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int wx = 0;
            int wy = 0;
            windowPoint(box, x, y, wx, wy);
            p.rgb[static_cast<std::size_t>(y) * kWidth + x] = window.at(wx, wy);
        }
    }
    return p;
}

void writePng(const Picture& p, const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) fail(std::string("cannot write ") + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) fail(std::string("cannot write ") + path);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(p.width) * 3);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t v = p.at(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(v >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(v >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(v);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

Picture readPng(const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) fail(std::string("cannot read ") + path);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        fail(std::string("cannot read ") + path);
    }
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height);
    for (std::size_t i = 0; i < p.rgb.size(); ++i) {
        p.rgb[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) |
                   bytes[3 * i + 2];
    }
    return p;
}

// Same pictures, or differences only on the underline lines of one text
// cell (the blinking text cursor, which a screenshot of the emulated page
// does not carry).
int compare(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return kExitDifferent;
    }
    int count = 0;
    int minX = a.width, minY = a.height, maxX = -1, maxY = -1;
    bool cursorShaped = true;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) == b.at(x, y)) continue;
            ++count;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            if (y % kCellSize < kCursorFirstLine) cursorShaped = false;
        }
    }
    if (count == 0) {
        std::printf("same picture\n");
        return 0;
    }
    const bool oneCell =
        minX / kCellSize == maxX / kCellSize && minY / kCellSize == maxY / kCellSize;
    std::printf("%d pixels differ in x %d-%d, y %d-%d\n", count, minX, maxX, minY, maxY);
    if (oneCell && cursorShaped) {
        std::printf("only the text cursor of cell row %d, column %d\n", minY / kCellSize + 1,
                    minX / kCellSize + 1);
        return 0;
    }
    return kExitDifferent;
}

// Sends WM_DELETE_WINDOW, the message a window manager's close button sends.
void requestClose(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

// Grabs the window as fast as it can for `seconds` and reports how many times
// the watched rectangle changed and the mean time between changes.
void watch(Display* d, Window w, double seconds, int x1, int y1, int x2, int y2) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::vector<std::uint32_t> last;
    int changes = 0;
    int grabs = 0;
    Clock::time_point firstChange{};
    Clock::time_point lastChange{};
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        const Picture p = scaledBack(grab(d, w));
        ++grabs;
        std::vector<std::uint32_t> region;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) region.push_back(p.at(x, y));
        }
        const auto now = Clock::now();
        if (!last.empty() && region != last) {
            if (changes == 0) firstChange = now;
            lastChange = now;
            ++changes;
        }
        last = std::move(region);
    }
    const double span = std::chrono::duration<double>(lastChange - firstChange).count();
    const double interval = changes > 1 ? span / (changes - 1) : 0.0;
    std::printf("changes %d grabs %d seconds %.2f per-second %.1f interval %.3f\n", changes, grabs,
                seconds, changes / seconds, interval);
}

// Splits a recording into tones (runs of loud samples with no more than a
// short gap) and prints each one's length and frequency (from the number of
// sign changes).
int tones(const char* path, int rate) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) fail(std::string("cannot read ") + path);
    std::vector<std::int16_t> samples;
    std::int16_t v = 0;
    while (std::fread(&v, sizeof v, 1, f) == 1) samples.push_back(v);
    std::fclose(f);
    constexpr int kLoud = 1000;
    const std::size_t gapLimit = static_cast<std::size_t>(rate / 100);  // 10 ms
    int count = 0;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (std::abs(samples[i]) < kLoud) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t last = i;
        int signChanges = 0;
        for (std::size_t quiet = 0; i < samples.size() && quiet <= gapLimit; ++i) {
            if (std::abs(samples[i]) < kLoud) {
                ++quiet;
                continue;
            }
            quiet = 0;
            if ((samples[i] > 0) != (samples[last] > 0)) ++signChanges;
            last = i;
        }
        const double seconds = static_cast<double>(last + 1 - start) / rate;
        std::printf("tone %.3f s %.0f Hz\n", seconds, signChanges / 2.0 / seconds);
        ++count;
    }
    std::printf("tones %d\n", count);
    return 0;
}

int number(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

// One axis of the `runs` measure. `shownAt(pos, k)` is the window's colour
// at window line `pos` of the axis, across at the middle of emulated pixel k;
// `reference(line, k)` the emulated picture's, for `across` values of k.
// Each window line is either the unblended copy of one emulated line or a
// blend of two neighbours; a blend's share of each is read from its colours
// where the two differ. An emulated line's size is its unblended window
// lines and its shares of the blends at its edges.
struct AxisRuns {
    int fewest = 0;          // unblended window lines of the emulated line with fewest
    int most = 0;            // ... and with most
    int longestBlend = 0;    // the most blended window lines in a row
    int measured = 0;        // emulated lines told apart from both neighbours
    double worstSize = 0.0;  // the largest difference of a size from the exact share
};

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFFu); }

template <typename Shown, typename Reference>
AxisRuns measureAxis(int boxStart, int boxLength, int lines, int across, Shown shownAt,
                     Reference reference) {
    const auto matches = [&](int pos, int line) {
        for (int k = 0; k < across; ++k)
            if (shownAt(pos, k) != reference(line, k)) return false;
        return true;
    };
    const auto differs = [&](int a, int b) {
        for (int k = 0; k < across; ++k)
            if (reference(a, k) != reference(b, k)) return true;
        return false;
    };
    // The share of line b (= a + 1) in the blended window line `pos`.
    const auto shareOfNext = [&](int pos, int a) {
        double sum = 0.0;
        int count = 0;
        for (int k = 0; k < across; ++k) {
            for (const int shift : {16, 8, 0}) {
                const int ca = channel(reference(a, k), shift);
                const int cb = channel(reference(a + 1, k), shift);
                if (ca == cb) continue;
                sum += static_cast<double>(channel(shownAt(pos, k), shift) - ca) / (cb - ca);
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.5;
    };
    std::vector<int> pure(static_cast<std::size_t>(lines), 0);
    std::vector<double> size(static_cast<std::size_t>(lines), 0.0);
    AxisRuns runs;
    int blend = 0;
    int lastShown = -1;
    for (int pos = boxStart; pos < boxStart + boxLength; ++pos) {
        const int guess =
            static_cast<int>(static_cast<long long>(pos - boxStart) * lines / boxLength);
        int shown = -1;
        for (int line = std::max(guess - 1, 0); line <= std::min(guess + 1, lines - 1); ++line) {
            if (matches(pos, line)) shown = line;
        }
        if (shown >= 0) {
            ++pure[static_cast<std::size_t>(shown)];
            size[static_cast<std::size_t>(shown)] += 1.0;
            lastShown = shown;
            blend = 0;
            continue;
        }
        runs.longestBlend = std::max(runs.longestBlend, ++blend);
        // A blend of the line shown last and the next one.
        const int a = lastShown >= 0 ? lastShown : 0;
        if (a + 1 < lines) {
            const double next = std::clamp(shareOfNext(pos, a), 0.0, 1.0);
            size[static_cast<std::size_t>(a)] += 1.0 - next;
            size[static_cast<std::size_t>(a + 1)] += next;
        }
    }
    const double share = static_cast<double>(boxLength) / lines;
    runs.fewest = boxLength;
    for (int line = 1; line + 1 < lines; ++line) {
        if (!differs(line, line - 1) || !differs(line, line + 1)) continue;
        const auto i = static_cast<std::size_t>(line);
        ++runs.measured;
        runs.fewest = std::min(runs.fewest, pure[i]);
        runs.most = std::max(runs.most, pure[i]);
        runs.worstSize = std::max(runs.worstSize, std::abs(size[i] - share));
    }
    return runs;
}

int runs(const Picture& window, const Picture& reference) {
    const Box box = letterbox(window.width, window.height);
    // The window position of the middle of each emulated column and row.
    std::vector<int> middleX(kWidth);
    std::vector<int> middleY(kHeight);
    int unused = 0;
    for (int i = 0; i < kWidth; ++i)
        windowPoint(box, i, 0, middleX[static_cast<std::size_t>(i)], unused);
    for (int i = 0; i < kHeight; ++i)
        windowPoint(box, 0, i, unused, middleY[static_cast<std::size_t>(i)]);
    const AxisRuns columns = measureAxis(
        box.x, box.w, kWidth, kHeight,
        [&](int wx, int y) { return window.at(wx, middleY[static_cast<std::size_t>(y)]); },
        [&](int c, int y) { return reference.at(c, y); });
    const AxisRuns rows = measureAxis(
        box.y, box.h, kHeight, kWidth,
        [&](int wy, int x) { return window.at(middleX[static_cast<std::size_t>(x)], wy); },
        [&](int r, int x) { return reference.at(x, r); });
    std::printf(
        "columns: %d measured, %d-%d pixels unblended, at most %d blended between, sizes within "
        "%.2f of %.2f; rows: %d measured, %d-%d pixels unblended, at most %d blended between, "
        "sizes within %.2f of %.2f\n",
        columns.measured, columns.fewest, columns.most, columns.longestBlend, columns.worstSize,
        static_cast<double>(box.w) / kWidth, rows.measured, rows.fewest, rows.most,
        rows.longestBlend, rows.worstSize, static_cast<double>(box.h) / kHeight);
    // Every emulated pixel the same size, to within a quarter of a window
    // pixel, and crisp: unblended inside, at most one blended pixel between.
    constexpr double kSizeTolerance = 0.25;
    const auto even = [](const AxisRuns& a) {
        return a.measured > 0 && a.fewest >= 1 && a.most - a.fewest <= 1 && a.longestBlend <= 1 &&
               a.worstSize <= kSizeTolerance;
    };
    return even(columns) && even(rows) ? 0 : kExitDifferent;
}

// The window pixels of a rectangle of emulated pixels, straight from the
// server (a small grab, so that it can be repeated quickly).
std::vector<std::uint32_t> grabRegion(Display* d, Window w, int x1, int y1, int x2, int y2) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) == 0) fail("no such window");
    const Box box = letterbox(a.width, a.height);
    int wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
    windowPoint(box, x1, y1, wx1, wy1);
    windowPoint(box, x2, y2, wx2, wy2);
    XImage* image = XGetImage(d, w, wx1, wy1, static_cast<unsigned>(wx2 - wx1 + 1),
                              static_cast<unsigned>(wy2 - wy1 + 1), AllPlanes, ZPixmap);
    if (image == nullptr) fail("cannot read the window's picture");
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y <= wy2 - wy1; ++y)
        for (int x = 0; x <= wx2 - wx1; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return pixels;
}

// Presses `key` `count` times, `intervalMs` apart, through the XTEST
// extension (as a keyboard does, to the window with the focus), grabbing the
// rectangle between presses. Each press is timed from the moment the server
// has taken it. The key switches the rectangle between two pictures, so the
// k-th change belongs to the k-th press and shows the first picture again
// when k is even; a press whose change does not come, or a change that comes
// before its press or shows a third picture, fails. Keys that the window
// shows in one frame together (a toggle pressed twice) leave no change and
// are counted as not shown.
int burst(Display* d, Window w, const char* keyName, int count, double intervalMs, int x1, int y1,
          int x2, int y2) {
    using Clock = std::chrono::steady_clock;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor) == 0)
        fail("the X server has no XTEST extension");
    const KeySym keysym = XStringToKeysym(keyName);
    const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(d, keysym);
    if (code == 0) fail(std::string("no key ") + keyName);
    if (count < 1) fail("burst: no key to press");

    const std::vector<std::uint32_t> before = grabRegion(d, w, x1, y1, x2, y2);
    std::vector<std::uint32_t> shown = before;
    std::vector<std::uint32_t> toggled;
    std::vector<Clock::time_point> pressed;
    std::vector<Clock::time_point> changed;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(intervalMs));
    constexpr auto kGiveUp = std::chrono::seconds(2);
    const auto press = [&] {
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XSync(d, False);
        pressed.push_back(Clock::now());
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XFlush(d);
    };
    const auto ms = [](Clock::duration t) {
        return std::chrono::duration<double, std::milli>(t).count();
    };
    bool unexpected = false;
    press();
    while (changed.size() < static_cast<std::size_t>(count)) {
        const auto now = Clock::now();
        if (pressed.size() < static_cast<std::size_t>(count)) {
            if (now >= pressed.back() + interval) press();
        } else if (now - pressed.back() > kGiveUp) {
            break;
        }
        std::vector<std::uint32_t> region = grabRegion(d, w, x1, y1, x2, y2);
        const auto seen = Clock::now();
        if (region == shown) continue;
        const std::size_t k = changed.size();  // the press this change belongs to, from 0
        if (k == 0) toggled = region;
        if (k >= pressed.size() || region != (k % 2 == 0 ? toggled : before)) {
            std::printf("unexpected picture %s press %zu\n",
                        k >= pressed.size() ? "before" : "after", k + 1);
            unexpected = true;
            break;
        }
        changed.push_back(seen);
        shown = std::move(region);
    }
    for (std::size_t k = 0; k < pressed.size(); ++k) {
        if (k < changed.size()) {
            std::printf("latency %.1f ms\n", ms(changed[k] - pressed[k]));
        } else {
            std::printf("latency none\n");
        }
    }
    if (pressed.size() > 1) {
        Clock::duration shortest = pressed[1] - pressed[0];
        Clock::duration longest = shortest;
        for (std::size_t k = 2; k < pressed.size(); ++k) {
            shortest = std::min(shortest, pressed[k] - pressed[k - 1]);
            longest = std::max(longest, pressed[k] - pressed[k - 1]);
        }
        std::printf("intervals %.1f %.1f ms\n", ms(shortest), ms(longest));
    }
    return !unexpected && changed.size() == static_cast<std::size_t>(count) ? 0 : kExitDifferent;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "compare" && argc == 4) return compare(readPng(argv[2]), readPng(argv[3]));
    if (command == "tones" && argc == 4) return tones(argv[2], number(argv[3]));
    if (command == "sample" && argc == 4) {
        writePng(scaledBack(readPng(argv[2])), argv[3]);
        return 0;
    }
    if (argc < 3) fail(kUsage);
    const DisplayHandle display = openDisplay();
    const Window window = parseWindow(argv[2]);
    if (command == "shot" && argc == 4) {
        writePng(scaledBack(grab(display.get(), window)), argv[3]);
    } else if (command == "raw" && argc == 4) {
        writePng(grab(display.get(), window), argv[3]);
    } else if (command == "point" && argc == 5) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display.get(), window, &a) == 0) fail("no such window");
        int wx = 0;
        int wy = 0;
        windowPoint(letterbox(a.width, a.height), number(argv[3]), number(argv[4]), wx, wy);
        std::printf("%d %d\n", wx, wy);
    } else if (command == "runs" && argc == 4) {
        return runs(grab(display.get(), window), readPng(argv[3]));
    } else if (command == "burst" && argc == 10) {
        return burst(display.get(), window, argv[3], number(argv[4]), std::strtod(argv[5], nullptr),
                     number(argv[6]), number(argv[7]), number(argv[8]), number(argv[9]));
    } else if (command == "close" && argc == 3) {
        requestClose(display.get(), window);
    } else if (command == "watch" && (argc == 4 || argc == 8)) {
        const double seconds = std::strtod(argv[3], nullptr);
        if (argc == 8) {
            watch(display.get(), window, seconds, number(argv[4]), number(argv[5]), number(argv[6]),
                  number(argv[7]));
        } else {
            watch(display.get(), window, seconds, 0, 0, kWidth - 1, kHeight - 1);
        }
    } else {
        fail(kUsage);
    }
    return 0;
}
