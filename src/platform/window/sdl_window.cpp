// The SDL2 window, built as the program's window module: shows the visual
// page at the 4:3 aspect of the original monitor, sharply scaled to the
// window's pixels, and brings keys, the pointer and the left button in. It
// knows nothing of charts. All of SDL is in this file and window_keys.cpp.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/backends/window_module_abi.h"
#include "platform/machine/screen_services.h"
#include "platform/pictures/screenshot_file.h"
#include "platform/pictures/sharp_scaling.h"
#include "platform/pictures/visual_picture.h"
#include "platform/system/loadable_module.h"
#include "platform/window/frame_pacing.h"
#include "platform/window/window_geometry.h"
#include "platform/window/window_icon.h"
#include "platform/window/window_keys.h"

namespace caelomap {

namespace {

using Clock = PacingClock;
using std::chrono::milliseconds;

constexpr const char* kWindowTitle = "CAELOMAP";
// A screenshot's "Saved ..." (or its failure) stays in the title and on the
// status row this long.
constexpr auto kTitleMessageTime = std::chrono::seconds(3);

// A left press let go this many window pixels (across plus down) or more
// from where it was made is a drag, not a press.
constexpr int kDragDistance = 4;

// For this long after the opening the window is fitted to the usable area
// with the frame the window manager tells.
constexpr auto kFrameFitTime = std::chrono::seconds(5);

// The window can be made smaller by hand, down to a quarter of 640 x 480.
constexpr int kSmallestWindowWidth = 160;
constexpr int kSmallestWindowHeight = 120;

// Idle pacing. The command loop polls without waiting; a run of empty polls
// that comes faster than one batch per kIdleBatchTime is an idle program, and
// the poll that ends the batch sleeps in the event queue for the rest of the
// batch time (a key, a press or a due frame ends the sleep at once). So the
// machine rests (twenty wake-ups a second), and a program that counts polls
// (the help prompt changes every 3000) sees them at a steady 300 per 50 ms
// however fast it can poll.
constexpr int kPollsPerBatch = 300;
constexpr auto kIdleBatchTime = milliseconds(50);
// A busy program (polling once per drawn circle or per motion step) still has
// its events read this often.
constexpr auto kEventPumpInterval = milliseconds(4);

constexpr int kFallbackRefreshRate = 60;
constexpr auto kCursorBlinkPhase = milliseconds(267);  // about the PC's blink rate
constexpr std::size_t kKeyQueueLimit = 256;

// The beep: a square wave of about 800 Hz for a sixth of a second, then a
// short rest so that two beeps in a row are heard as two.
constexpr int kBeepFrequency = 800;
constexpr int kBeepDivisor = 6;       // 1/6 s
constexpr int kBeepRestDivisor = 20;  // 1/20 s of silence after it
constexpr int kAudioRate = 44100;
constexpr std::int16_t kBeepAmplitude = 6000;
constexpr Uint16 kAudioBufferSamples = 1024;

// SDL falls back to drivers that draw nowhere when no display can be had; a
// window nobody sees would wait for keys forever. Those drivers are used
// only when asked for by name.
bool invisibleVideoDriver() {
    const char* current = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (current == nullptr) return true;
    const std::string driver = current;
    if (driver != "offscreen" && driver != "dummy") return false;
    return requested == nullptr || driver != requested;
}

// Runs `probe` with the standard error stream sent to nowhere: the sound
// libraries report a missing sound card there at length, and without one
// the beep is simply silent.
template <typename Probe>
void withQuietErrors(Probe probe) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
    probe();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

SDL_Rect usableDesktopArea() {
    // Without a usable area, the whole display; without that, the screen's
    // own size.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 || SDL_GetDisplayBounds(0, &usable) == 0)
        return usable;
    return SDL_Rect{0, 0, kScreenWidth, kScreenHeight};
}

PixelSize sizeOf(const SDL_Rect& area) { return PixelSize{area.w, area.h}; }

// The window manager's frame around the window, once it has one.
WindowFrame frameOf(SDL_Window* window) {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return {};
    return WindowFrame{left, top, PixelSize{left + right, top + bottom}};
}

// Sizes the window again with its frame counted, so that the title bar and
// the borders stay on the screen too, and centres it in the usable area;
// only a window that would not fit with its frame is changed (once the
// window manager has told the frame).
void fitWithFrame(SDL_Window* window, const SDL_Rect& usable) {
    const WindowFrame frame = frameOf(window);
    if (frame.total.width <= 0 && frame.total.height <= 0) return;
    const PixelSize size = openingWindowSize(sizeOf(usable), frame.total);
    PixelSize now;
    SDL_GetWindowSize(window, &now.width, &now.height);
    if (now.width <= size.width && now.height <= size.height) return;
    SDL_SetWindowSize(window, size.width, size.height);
    const PixelPoint at = centredWindowPosition({usable.x, usable.y}, sizeOf(usable), size, frame);
    SDL_SetWindowPosition(window, at.x, at.y);
}

// The program's icon on the window, for the title bar and the task list.
void setIcon(SDL_Window* window) {
    // SDL only reads the pixels.
    auto* pixels = const_cast<std::uint32_t*>(kWindowIconPixels.data());
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, kWindowIconSide, kWindowIconSide, 32, kWindowIconSide * 4, SDL_PIXELFORMAT_RGB888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Whether pixels of this format can be written as 0xRRGGBB words.
bool takesRgbWords(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 && format.Gmask == 0xFF00 &&
           format.Bmask == 0xFF;
}

class SdlWindow final : public DisplayBackend {
public:
    SdlWindow();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    KeyToken pollKey(const ScreenServices& screen) override;
    void keepAlive(const ScreenServices& screen) override;
    void visualPageChanged(const ScreenServices& screen) override;
    void beep() override;
    void captionChanged(const std::string& caption) override;
    bool hasPointer() const override { return true; }
    void showPointer(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
    void movePointer(int x, int y) override;
    int buttonsDown() const override { return buttons_; }
    ButtonPresses takeLeftPresses() override;
    PointerGestures takePointerGestures() override;

private:
    void release(PixelPoint at);
    void openAudio();
    void handle(const SDL_Event& e);
    void handleKeyDown(const SDL_KeyboardEvent& e);
    void queueKey(KeyToken key);
    void endSession() {
        closed_ = true;
        ++inputSerial_;
    }
    void pumpEvents();
    void restUntil(Clock::time_point until);
    Clock::time_point restEnd(const ScreenServices& s, Clock::time_point batchEnd) const;

    bool cursorVisible(const ScreenServices& s, Clock::time_point now) const;
    bool frameWanted(const ScreenServices& s, Clock::time_point now) const;
    void present(const ScreenServices& s, Clock::time_point now);
    void presentWhenDue(const ScreenServices& s);
    bool drawPicture(const RgbPicture& picture, SDL_Surface& surface, const PixelBox& box,
                     RowSpan rows);

    void takeScreenshot(const ScreenServices& s);
    void showTitleMessage(const std::string& message);
    void restoreTitleWhenDue(Clock::time_point now);

    PixelBox pictureBox() const;  // in the window's own coordinates
    PixelPoint toScreenPixel(int windowX, int windowY) const;
    void toggleFullScreen();

    SDL_Window* window_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    std::vector<std::int16_t> beepSamples_;
    std::vector<std::uint32_t> convertBuffer_;  // for windows of another pixel format

    std::deque<KeyToken> keys_;
    bool closed_ = false;
    bool screenshotWanted_ = false;
    // Counts keys, presses and the close as they come, so a rest can tell
    // that something arrived while it slept.
    std::uint64_t inputSerial_ = 0;

    int buttons_ = 0;
    ButtonPresses presses_;
    std::optional<PixelPoint> pressedAt_;  // window position of the left press held
    PointerGestures gestures_;

    int emptyPolls_ = 0;
    Clock::time_point batchStart_ = Clock::now();
    Clock::time_point lastPump_{};

    Clock::duration framePeriod_{};
    Clock::time_point lastPresent_{};
    std::uint64_t presentedVersion_ = 0;  // pictureVersion starts at 1, so the first poll presents
    bool presentedCursor_ = false;
    bool presentedNote_ = false;  // whether the frame shows the window's note
    bool exposed_ = true;         // the whole window must be drawn again, bars included
    // What the window's surface shows, so that a frame redraws only the rows
    // that changed (a key that changes the status row costs a sliver of a
    // whole frame).
    RgbPicture shownPicture_;
    const SDL_Surface* shownSurface_ = nullptr;
    PixelSize shownSurfaceSize_{};
    PixelSize windowedSize_{};  // the size to return to from full screen
    Clock::time_point epoch_ = Clock::now();
    std::optional<Clock::time_point> titleRestoreAt_;
    std::string windowNote_;  // shown on the status row until titleRestoreAt_
    SDL_Rect usable_{};       // the desktop's usable area at the opening
    // Until then the window is fitted again with its frame.
    std::optional<Clock::time_point> frameFitUntil_;
    std::string title_ = kWindowTitle;  // the program's name, then the chart's caption
};

SdlWindow::SdlWindow() {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The picture is scaled here and drawn straight into the window's own
    // pixels: no renderer, and no OpenGL probe behind the window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    if (invisibleVideoDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display to show the window on");
    }
    const SDL_Rect usable = usableDesktopArea();
    const PixelSize size = openingWindowSize(sizeOf(usable));
    window_ =
        SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
        const std::string reason = SDL_GetError();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(reason);
    }
    SDL_SetWindowMinimumSize(window_, kSmallestWindowWidth, kSmallestWindowHeight);
    setIcon(window_);
    usable_ = usable;
    frameFitUntil_ = Clock::now() + kFrameFitTime;

    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int rate =
        SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : kFallbackRefreshRate;
    framePeriod_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;

    SDL_StartTextInput();
    openAudio();

    // A first, black frame, so the window is not left showing garbage while
    // the program starts.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
}

// The sound goes first: its threads may post events, and an event posted
// while the window is going would wake a window that is no longer there.
SdlWindow::~SdlWindow() {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// Opens the sound output and prepares the beep's samples. Without a sound
// device the beep is silent.
void SdlWindow::openAudio() {
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kAudioBufferSamples;
    SDL_AudioSpec got{};
    withQuietErrors([&] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    });
    if (audio_ == 0) return;
    const int toneSamples = got.freq / kBeepDivisor;
    const int restSamples = got.freq / kBeepRestDivisor;
    const int halfPeriod = std::max(1, got.freq / (2 * kBeepFrequency));
    beepSamples_.assign(static_cast<std::size_t>(toneSamples + restSamples), 0);
    for (int i = 0; i < toneSamples; ++i) {
        beepSamples_[static_cast<std::size_t>(i)] =
            (i / halfPeriod) % 2 == 0 ? kBeepAmplitude : static_cast<std::int16_t>(-kBeepAmplitude);
    }
    SDL_PauseAudioDevice(audio_, 0);
}

void SdlWindow::queueKey(KeyToken key) {
    ++inputSerial_;
    if (keys_.size() < kKeyQueueLimit) keys_.push_back(std::move(key));
}

void SdlWindow::handleKeyDown(const SDL_KeyboardEvent& e) {
    const WindowKeyPress press{e.keysym.scancode, e.keysym.sym, e.keysym.mod, e.repeat != 0};
    WindowKeyResult result = mapKeyPress(press);
    switch (result.action) {
        case WindowKeyResult::Action::None: break;
        case WindowKeyResult::Action::Key: queueKey(std::move(result.key)); break;
        case WindowKeyResult::Action::ToggleFullScreen: toggleFullScreen(); break;
        case WindowKeyResult::Action::SaveScreenshot:
            screenshotWanted_ = true;
            ++inputSerial_;
            break;
    }
}

void SdlWindow::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: endSession(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) endSession();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                exposed_ = true;
                ++inputSerial_;  // the new size is drawn at once
            }
            break;
        case SDL_KEYDOWN: handleKeyDown(e.key); break;
        case SDL_TEXTINPUT:
            for (KeyToken& key : mapTypedText(e.text.text)) queueKey(std::move(key));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                buttons_ |= 1;
                pressedAt_ = PixelPoint{e.button.x, e.button.y};
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                buttons_ &= ~1;
                release(PixelPoint{e.button.x, e.button.y});
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (steps == 0) break;
            const PixelPoint p = toScreenPixel(x, y);
            ++inputSerial_;
            gestures_.wheelSteps += steps;
            gestures_.wheelX = p.x;
            gestures_.wheelY = p.y;
            break;
        }
        default: break;
    }
}

// A left button let go: where it was pressed, a press of the driver's (as
// though it came now); a press that moved, a drag.
void SdlWindow::release(PixelPoint at) {
    if (!pressedAt_) return;
    const PixelPoint from = *pressedAt_;
    pressedAt_.reset();
    ++inputSerial_;
    const PixelPoint p = toScreenPixel(from.x, from.y);
    if (std::abs(at.x - from.x) + std::abs(at.y - from.y) < kDragDistance) {
        presses_.count += 1;
        presses_.lastX = p.x;
        presses_.lastY = p.y;
        return;
    }
    const PixelPoint q = toScreenPixel(at.x, at.y);
    gestures_.dragged = true;
    gestures_.fromX = p.x;
    gestures_.fromY = p.y;
    gestures_.toX = q.x;
    gestures_.toY = q.y;
}

PointerGestures SdlWindow::takePointerGestures() {
    PointerGestures taken = gestures_;
    gestures_ = PointerGestures{};
    return taken;
}

void SdlWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) handle(e);
    lastPump_ = Clock::now();
    // The window manager tells the frame some time after the window shows,
    // and may place the window once more after that.
    if (frameFitUntil_) {
        fitWithFrame(window_, usable_);
        if (lastPump_ >= *frameFitUntil_) frameFitUntil_.reset();
    }
}

// Sleeps in the event queue until `until`, or until a key, a press, a new
// window size or the close of the window arrives. Pointer motion and other
// events do not end the rest, so moving the mouse does not speed up an idle
// program.
void SdlWindow::restUntil(Clock::time_point until) {
    const std::uint64_t before = inputSerial_;
    for (;;) {
        pumpEvents();
        const auto now = Clock::now();
        if (inputSerial_ != before || now >= until) return;
        const RestWait wait = restWait(now, until);
        if (wait.sleepToEnd) {
            std::this_thread::sleep_until(until);
            continue;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, wait.queueMilliseconds) != 0) handle(e);
    }
}

// An idle rest ends with its batch, or earlier at the refresh that is due to
// show a changed picture, or when the title's message is to go.
Clock::time_point SdlWindow::restEnd(const ScreenServices& s, Clock::time_point batchEnd) const {
    return idleRestEnd(batchEnd, frameWanted(s, Clock::now()), lastPresent_, framePeriod_,
                       titleRestoreAt_);
}

bool SdlWindow::cursorVisible(const ScreenServices& s, Clock::time_point now) const {
    if (!s.cursorShown()) return false;
    return ((now - epoch_) / kCursorBlinkPhase) % 2 == 0;
}

bool SdlWindow::frameWanted(const ScreenServices& s, Clock::time_point now) const {
    return exposed_ || s.pictureVersion() != presentedVersion_ ||
           cursorVisible(s, now) != presentedCursor_ ||
           titleRestoreAt_.has_value() != presentedNote_;
}

// Rows `rows` of the picture scaled into `box` of the window's pixels; false
// when the surface could not be written.
bool SdlWindow::drawPicture(const RgbPicture& picture, SDL_Surface& surface, const PixelBox& box,
                            RowSpan rows) {
    // A surface that must be locked and cannot be has no pixels to write.
    const bool mustLock = SDL_MUSTLOCK(&surface);
    if (mustLock && SDL_LockSurface(&surface) != 0) return false;
    if (takesRgbWords(*surface.format)) {
        const int pitch = surface.pitch / 4;
        auto* pixels = static_cast<std::uint32_t*>(surface.pixels);
        sharpScaleInto(picture, pixels + static_cast<std::ptrdiff_t>(box.y) * pitch + box.x,
                       box.width, box.height, pitch, rows);
    } else {
        convertBuffer_.resize(static_cast<std::size_t>(box.width) * box.height);
        sharpScaleInto(picture, convertBuffer_.data(), box.width, box.height, box.width, rows);
        auto* target = static_cast<std::uint8_t*>(surface.pixels) +
                       static_cast<std::ptrdiff_t>(box.y + rows.first) * surface.pitch +
                       static_cast<std::ptrdiff_t>(box.x) * surface.format->BytesPerPixel;
        SDL_ConvertPixels(
            box.width, rows.end - rows.first, SDL_PIXELFORMAT_RGB888,
            convertBuffer_.data() + static_cast<std::ptrdiff_t>(rows.first) * box.width,
            box.width * 4, surface.format->format, target, surface.pitch);
    }
    if (mustLock) SDL_UnlockSurface(&surface);
    return true;
}

void SdlWindow::present(const ScreenServices& s, Clock::time_point now) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const bool cursor = cursorVisible(s, now);
    if (surface != nullptr) {
        RgbPicture picture = pagePicture(s, s.shownPage());
        if (cursor) drawCursorMark(s, picture);
        if (titleRestoreAt_) drawWindowNote(picture, windowNote_);
        // The surface has the window's real pixels (more than its size on a
        // high-density display).
        const PixelSize size{surface->w, surface->h};
        const PixelBox box = letterbox(size);
        // A new or resized surface, or one the window system lost, is drawn
        // whole; otherwise only the window rows that show changed rows.
        const bool whole = exposed_ || surface != shownSurface_ || size != shownSurfaceSize_;
        const RowSpan rows = whole ? RowSpan{0, box.height}
                                   : scaledRowsShowing(picture.height, box.height,
                                                       differingRows(shownPicture_, picture));
        if (!rows.empty()) {
            if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            if (!drawPicture(picture, *surface, box, rows)) {
                // The frame stays wanted, and is tried again a refresh later.
                lastPresent_ = now;
                return;
            }
            if (whole) {
                SDL_UpdateWindowSurface(window_);
            } else {
                const SDL_Rect changed{box.x, box.y + rows.first, box.width, rows.end - rows.first};
                SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
            }
            shownPicture_ = std::move(picture);
            shownSurface_ = surface;
            shownSurfaceSize_ = size;
        }
    }
    presentedVersion_ = s.pictureVersion();
    presentedCursor_ = cursor;
    presentedNote_ = titleRestoreAt_.has_value();
    exposed_ = false;
    lastPresent_ = now;
}

// Presents when the picture changed and a display refresh has passed since
// the last frame; otherwise the poll that ends the next rest does it.
void SdlWindow::presentWhenDue(const ScreenServices& s) {
    const auto now = Clock::now();
    if (frameDue(now, lastPresent_, framePeriod_, frameWanted(s, now))) present(s, now);
}

void SdlWindow::takeScreenshot(const ScreenServices& s) {
    screenshotWanted_ = false;
    showTitleMessage(saveScreenshot(s, ".", std::time(nullptr)));
}

// In the title (which a full screen hides), on the status row for a moment
// and on standard error.
void SdlWindow::showTitleMessage(const std::string& message) {
    SDL_SetWindowTitle(window_, message.c_str());
    windowNote_ = message;
    titleRestoreAt_ = Clock::now() + kTitleMessageTime;
    std::fprintf(stderr, "caelomap: %s\n", message.c_str());
    std::fflush(stderr);
}

void SdlWindow::restoreTitleWhenDue(Clock::time_point now) {
    if (!titleRestoreAt_ || now < *titleRestoreAt_) return;
    SDL_SetWindowTitle(window_, title_.c_str());
    titleRestoreAt_.reset();
}

void SdlWindow::captionChanged(const std::string& caption) {
    title_ =
        caption.empty() ? std::string(kWindowTitle) : std::string(kWindowTitle) + " - " + caption;
    // A screenshot's message keeps the title until its time is up.
    if (!titleRestoreAt_) SDL_SetWindowTitle(window_, title_.c_str());
}

// The box in window coordinates, which differ from the surface's pixels on
// a high-density display.
PixelBox SdlWindow::pictureBox() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return letterbox(PixelSize{w, h});
}

PixelPoint SdlWindow::toScreenPixel(int windowX, int windowY) const {
    return emulatedPixelAt(pictureBox(), PixelPoint{windowX, windowY});
}

// Full screen and back. The window's size is restored explicitly on the way
// back: without a window manager (or with a forgetful one) the window would
// otherwise keep the size of the screen in name only.
void SdlWindow::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowedSize_.width, windowedSize_.height);
    } else {
        SDL_GetWindowSize(window_, &windowedSize_.width, &windowedSize_.height);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    exposed_ = true;
}

KeyToken SdlWindow::pollKey(const ScreenServices& screen) {
    const auto now = Clock::now();
    if (now - lastPump_ >= kEventPumpInterval) pumpEvents();
    if (keys_.empty() && !closed_ && ++emptyPolls_ >= kPollsPerBatch) {
        // The end of a batch of empty polls: rest for what is left of its
        // time, or until a frame is due.
        presentWhenDue(screen);
        const auto batchEnd = batchStart_ + kIdleBatchTime;
        restUntil(restEnd(screen, batchEnd));
        if (Clock::now() >= batchEnd) {
            emptyPolls_ = 0;
            batchStart_ = Clock::now();
        }
    }
    if (screenshotWanted_) takeScreenshot(screen);
    restoreTitleWhenDue(Clock::now());
    presentWhenDue(screen);
    if (closed_) throw SessionEnded{};
    if (keys_.empty()) return {};
    emptyPolls_ = 0;
    batchStart_ = Clock::now();
    KeyToken key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

// Events are taken (keys kept for the next polls) and frames drawn as they
// are due, while the program waits for something else.
void SdlWindow::keepAlive(const ScreenServices& screen) {
    pumpEvents();
    restoreTitleWhenDue(Clock::now());
    presentWhenDue(screen);
    if (closed_) throw SessionEnded{};
}

// Each new shown page gets a frame of its own, at most one per display
// refresh: the poll waits out the rest of the refresh period if need be.
void SdlWindow::visualPageChanged(const ScreenServices& screen) {
    const auto due = lastPresent_ + framePeriod_;
    if (Clock::now() < due) std::this_thread::sleep_until(due);
    pumpEvents();
    present(screen, Clock::now());
}

void SdlWindow::beep() {
    if (audio_ == 0 || beepSamples_.empty()) return;
    SDL_QueueAudio(audio_, beepSamples_.data(),
                   static_cast<Uint32>(beepSamples_.size() * sizeof(std::int16_t)));
}

// Moves the real pointer to the window position that shows pixel (x, y), the
// middle of that pixel. A pointer that is elsewhere on the desktop is left
// alone: the window does not pull it away from other programs.
void SdlWindow::movePointer(int x, int y) {
    if (SDL_GetMouseFocus() != window_) return;
    const PixelPoint p = positionOfEmulatedPixel(pictureBox(), PixelPoint{x, y});
    SDL_WarpMouseInWindow(window_, p.x, p.y);
}

ButtonPresses SdlWindow::takeLeftPresses() {
    ButtonPresses taken = presses_;
    presses_.count = 0;
    return taken;
}

}  // namespace

}  // namespace caelomap

namespace {

caelomap::DisplayBackend* openSdlWindow(char* error, std::size_t errorSize) {
    try {
        return new caelomap::SdlWindow();
    } catch (const std::exception& failure) {
        if (error != nullptr && errorSize > 0)
            std::snprintf(error, errorSize, "%s", failure.what());
        return nullptr;
    }
}

const CaelomapWindowModule kTable = {kCaelomapWindowModuleAbi, openSdlWindow};

}  // namespace

// The window module's one exported symbol: its table of entry points.
CAELOMAP_MODULE_ENTRY const CaelomapWindowModule* caelomap_window_module() { return &kTable; }
