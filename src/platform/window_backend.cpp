#include "platform/window_backend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/cp437_font.h"
#include "platform/key_tokens.h"
#include "platform/screen_services.h"

namespace caelomap {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kWindowTitle = "CAELOMAP";

// The original monitor shows the 640 x 350 picture at 4:3.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
// Window sizes are whole steps of 320 x 240, so at two steps and more every
// emulated column is the same number of window pixels wide.
constexpr int kSizeStepWidth = 320;
constexpr int kSizeStepHeight = 240;
constexpr int kSmallestSizeSteps = 2;  // 640 x 480
// The window can be made smaller by hand, down to a quarter of 640 x 480.
constexpr int kSmallestWindowWidth = 160;
constexpr int kSmallestWindowHeight = 120;
// Room left on the desktop for the window's frame and title bar.
constexpr int kFrameAllowanceWidth = 32;
constexpr int kFrameAllowanceHeight = 64;

// Idle pacing. The command loop polls without waiting; a run of empty polls
// that comes faster than one batch per kIdleBatchTime is an idle program, and
// the poll that ends the batch sleeps in the event queue for the rest of the
// batch time (a key ends the sleep at once). So the machine rests (twenty
// wake-ups a second), and a program that counts polls (the help prompt
// changes every 3000) sees them at a steady 300 per 50 ms however fast it can
// poll.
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

// The function keys give the PC's codes: F1-F10 59-68, with Alt 104-113 and
// with Ctrl 94-103, except that Ctrl-F1 and Ctrl-F2 give Alt-F1 and Alt-F2:
// desktops often keep those two for themselves.
constexpr int kFunctionKeyCount = 10;
constexpr int kCtrlF1Code = 94;
constexpr int kKeysWithCtrlAsAlt = 2;

// The other extended keys, by SDL scan code.
// clang-format off
constexpr std::array<std::pair<SDL_Scancode, unsigned char>, 8> kCursorKeys = {{
    {SDL_SCANCODE_HOME, kScanHome}, {SDL_SCANCODE_UP, kScanUp},
    {SDL_SCANCODE_PAGEUP, kScanPgUp}, {SDL_SCANCODE_LEFT, kScanLeft},
    {SDL_SCANCODE_RIGHT, kScanRight}, {SDL_SCANCODE_DOWN, kScanDown},
    {SDL_SCANCODE_PAGEDOWN, kScanPgDn}, {SDL_SCANCODE_DELETE, kScanDel},
}};
// clang-format on

// The keypad's cursor keys, which type digits while Num Lock is on.
// clang-format off
constexpr std::array<std::pair<SDL_Scancode, unsigned char>, 8> kKeypadCursorKeys = {{
    {SDL_SCANCODE_KP_7, kScanHome}, {SDL_SCANCODE_KP_8, kScanUp},
    {SDL_SCANCODE_KP_9, kScanPgUp}, {SDL_SCANCODE_KP_4, kScanLeft},
    {SDL_SCANCODE_KP_6, kScanRight}, {SDL_SCANCODE_KP_2, kScanDown},
    {SDL_SCANCODE_KP_3, kScanPgDn}, {SDL_SCANCODE_KP_PERIOD, kScanDel},
}};
// clang-format on

std::optional<KeyToken> functionKeyToken(const SDL_Keysym& key) {
    const int n = key.scancode - SDL_SCANCODE_F1;
    if (!(n >= 0 && n < kFunctionKeyCount)) return std::nullopt;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    int code = kScanF1 + n;
    if (alt || (ctrl && n < kKeysWithCtrlAsAlt))
        code = kScanAltF1 + n;
    else if (ctrl)
        code = kCtrlF1Code + n;
    return extendedKey(static_cast<unsigned char>(code));
}

// The token of an extended key event, if it is one.
std::optional<KeyToken> extendedKeyToken(const SDL_Keysym& key) {
    if (const auto token = functionKeyToken(key)) return token;
    for (const auto& [sdl, scan] : kCursorKeys) {
        if (sdl == key.scancode) return extendedKey(scan);
    }
    if ((key.mod & KMOD_NUM) == 0) {
        for (const auto& [sdl, scan] : kKeypadCursorKeys) {
            if (sdl == key.scancode) return extendedKey(scan);
        }
    }
    return std::nullopt;
}

// The control characters that come from key events rather than typed text.
std::optional<char> controlKeyCharacter(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return kKeyEnter;
        case SDLK_ESCAPE: return kKeyEsc;
        case SDLK_BACKSPACE: return kKeyBackspace;
        case SDLK_TAB: return kKeyTab;
        default: return std::nullopt;
    }
}

// Decodes one UTF-8 sequence from `text` at `i` (advancing `i`); malformed
// bytes give U+FFFD.
char32_t nextCodePoint(const std::string& text, std::size_t& i) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto lead = static_cast<unsigned char>(text[i++]);
    int continuation = 0;
    char32_t cp = 0;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        cp = lead & 0x07u;
    } else
        return kReplacement;
    for (int n = 0; n < continuation; ++n) {
        if (i >= text.size()) return kReplacement;
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte & 0x3Fu);
        ++i;
    }
    return cp;
}

// The code-page-437 byte of a typed character: printable ASCII as it is, the
// upper half through the code page's table; none for anything else (and none
// for the graphic forms of the control codes, which would read as keys).
constexpr int kFirstPrintable = 0x20;
constexpr int kLastPrintable = 0x7E;
constexpr int kUpperHalf = 0x80;

std::optional<char> cp437Of(char32_t cp) {
    if (cp >= kFirstPrintable && cp <= kLastPrintable) return static_cast<char>(cp);
    for (int code = kUpperHalf; code < kCp437CodeCount; ++code) {
        if (kCp437ToUnicode[static_cast<std::size_t>(code)] == cp) {
            return static_cast<char>(static_cast<unsigned char>(code));
        }
    }
    return std::nullopt;
}

// Where the 4:3 picture stands inside an area of the given size: as large as
// fits, centred, the rest black.
SDL_Rect letterbox(int areaWidth, int areaHeight) {
    int w = areaWidth;
    int h = areaWidth * kAspectHeight / kAspectWidth;
    if (h > areaHeight) {
        h = areaHeight;
        w = areaHeight * kAspectWidth / kAspectHeight;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    return SDL_Rect{(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
}

// The opening size: the largest whole number of size steps that fits the
// desktop's usable area with room for the window frame.
SDL_Point openingSize() {
    SDL_Rect usable{0, 0, kSizeStepWidth * kSmallestSizeSteps,
                    kSizeStepHeight * kSmallestSizeSteps};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int roomW = usable.w - kFrameAllowanceWidth;
    const int roomH = usable.h - kFrameAllowanceHeight;
    const int steps = std::min(roomW / kSizeStepWidth, roomH / kSizeStepHeight);
    if (steps >= kSmallestSizeSteps)
        return SDL_Point{steps * kSizeStepWidth, steps * kSizeStepHeight};
    // A desktop smaller than 640 x 480: as large as fits, still 4:3.
    const SDL_Rect box = letterbox(std::max(roomW, kAspectWidth), std::max(roomH, kAspectHeight));
    return SDL_Point{box.w, box.h};
}

// True when the renderer draws through OpenGL that is itself emulated on the
// processor (llvmpipe and its kin, as on machines without a graphics card).
bool rendersThroughSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    const unsigned char* text = getString(kGlRenderer);
    if (text == nullptr) return false;
    const std::string glRenderer = reinterpret_cast<const char*>(text);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (glRenderer.find(soft) != std::string::npos) return true;
    }
    return false;
}

// The graphics card's renderer when there is one. Emulated OpenGL costs
// several times the processor time of SDL's own software renderer for the
// same frame, so without a card the software renderer draws straight into
// the window.
SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr && !rendersThroughSoftwareGl(renderer)) return renderer;
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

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

std::uint32_t packRgb(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

}  // namespace

struct WindowBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audio = 0;
    std::vector<std::int16_t> beepSamples;
    std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight);

    std::deque<KeyToken> keys;
    bool closed = false;
    // Counts keys, presses and the close as they come, so a rest can tell
    // that something arrived while it slept.
    std::uint64_t inputSerial = 0;

    int buttons = 0;
    ButtonPresses presses;

    int emptyPolls = 0;
    Clock::time_point batchStart = Clock::now();
    Clock::time_point lastPump{};

    Clock::duration framePeriod{};
    Clock::time_point lastPresent{};
    std::uint64_t presentedVersion = 0;  // pictureVersion starts at 1, so the first poll presents
    bool presentedCursor = false;
    bool exposed = false;      // the window asked to be drawn again
    SDL_Point windowedSize{};  // the size to return to from full screen
    Clock::time_point epoch = Clock::now();

    Impl();
    ~Impl();

    void openAudio();
    void handle(const SDL_Event& e);
    void handleKeyDown(const SDL_KeyboardEvent& e);
    void handleText(const char* text);
    void queueKey(KeyToken key);
    void endSession() {
        closed = true;
        ++inputSerial;
    }
    void pumpEvents();
    void restUntil(Clock::time_point until);

    bool cursorVisible(const ScreenServices& s, Clock::time_point now) const;
    bool frameWanted(const ScreenServices& s, Clock::time_point now) const;
    void present(const ScreenServices& s, Clock::time_point now);
    void presentWhenDue(const ScreenServices& s);

    SDL_Rect windowLetterbox() const;
    SDL_Point toScreenPixel(int windowX, int windowY) const;
    void toggleFullScreen();
};

WindowBackend::Impl::Impl() {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
    if (invisibleVideoDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display to show the window on");
    }
    const SDL_Point size = openingSize();
    window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                              size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window != nullptr) renderer = createRenderer(window);
    if (renderer != nullptr) {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    kScreenWidth, kScreenHeight);
    }
    if (texture == nullptr) {
        const std::string reason = SDL_GetError();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(reason);
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetWindowMinimumSize(window, kSmallestWindowWidth, kSmallestWindowHeight);

    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    const int rate =
        SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : kFallbackRefreshRate;
    framePeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;

    SDL_StartTextInput();
    openAudio();

    // A first, black frame, so the window is not left showing garbage while
    // the program starts.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

WindowBackend::Impl::~Impl() {
    if (audio != 0) SDL_CloseAudioDevice(audio);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_Quit();
}

// Opens the sound output and prepares the beep's samples. Without a sound
// device the beep is silent.
void WindowBackend::Impl::openAudio() {
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kAudioBufferSamples;
    SDL_AudioSpec got{};
    withQuietErrors([&] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    });
    if (audio == 0) return;
    const int toneSamples = got.freq / kBeepDivisor;
    const int restSamples = got.freq / kBeepRestDivisor;
    const int halfPeriod = std::max(1, got.freq / (2 * kBeepFrequency));
    beepSamples.assign(static_cast<std::size_t>(toneSamples + restSamples), 0);
    for (int i = 0; i < toneSamples; ++i) {
        beepSamples[static_cast<std::size_t>(i)] =
            (i / halfPeriod) % 2 == 0 ? kBeepAmplitude : static_cast<std::int16_t>(-kBeepAmplitude);
    }
    SDL_PauseAudioDevice(audio, 0);
}

void WindowBackend::Impl::queueKey(KeyToken key) {
    ++inputSerial;
    if (keys.size() < kKeyQueueLimit) keys.push_back(std::move(key));
}

void WindowBackend::Impl::handleKeyDown(const SDL_KeyboardEvent& e) {
    const SDL_Keysym& key = e.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    if (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
        if (e.repeat == 0) toggleFullScreen();
        return;
    }
    if (const auto token = extendedKeyToken(key)) {
        queueKey(*token);
    } else if (const auto c = controlKeyCharacter(key)) {
        queueKey(KeyToken(1, *c));
    }
}

void WindowBackend::Impl::handleText(const char* text) {
    const std::string typed = text;
    for (std::size_t i = 0; i < typed.size();) {
        if (const auto c = cp437Of(nextCodePoint(typed, i))) queueKey(KeyToken(1, *c));
    }
}

void WindowBackend::Impl::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: endSession(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) endSession();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                exposed = true;
            }
            break;
        case SDL_KEYDOWN: handleKeyDown(e.key); break;
        case SDL_TEXTINPUT: handleText(e.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                const SDL_Point p = toScreenPixel(e.button.x, e.button.y);
                ++inputSerial;
                buttons |= 1;
                presses.count += 1;
                presses.lastX = p.x;
                presses.lastY = p.y;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) buttons &= ~1;
            break;
        default: break;
    }
}

void WindowBackend::Impl::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) handle(e);
    lastPump = Clock::now();
}

// Sleeps in the event queue until `until`, or until a key, a press or the
// close of the window arrives. Pointer motion and other events do not end
// the rest, so moving the mouse does not speed up an idle program.
void WindowBackend::Impl::restUntil(Clock::time_point until) {
    const std::uint64_t before = inputSerial;
    for (;;) {
        pumpEvents();
        const auto now = Clock::now();
        if (inputSerial != before || now >= until) return;
        const auto left = std::chrono::ceil<milliseconds>(until - now).count();
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(left)) != 0) handle(e);
    }
}

bool WindowBackend::Impl::cursorVisible(const ScreenServices& s, Clock::time_point now) const {
    if (!s.cursorShown()) return false;
    return ((now - epoch) / kCursorBlinkPhase) % 2 == 0;
}

bool WindowBackend::Impl::frameWanted(const ScreenServices& s, Clock::time_point now) const {
    return exposed || s.pictureVersion() != presentedVersion ||
           cursorVisible(s, now) != presentedCursor;
}

void WindowBackend::Impl::present(const ScreenServices& s, Clock::time_point now) {
    std::array<std::uint32_t, kPaletteSize> colours{};
    for (int a = 0; a < kPaletteSize; ++a)
        colours[static_cast<std::size_t>(a)] = packRgb(egaColourToRgb(s.paletteEntry(a)));
    const std::uint8_t* page = s.pagePixels(s.shownPage());
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = colours[page[i] & kAttributeMask];

    const bool cursor = cursorVisible(s, now);
    const int row = s.cursorRow();
    const int column = s.cursorColumn();
    if (cursor && row >= 1 && row <= kTextRows && column >= 1 && column <= kTextColumns) {
        const std::uint32_t ink =
            colours[static_cast<std::size_t>(s.textColour() & kAttributeMask)];
        for (int line = s.cursorFirstScanLine(); line <= s.cursorLastScanLine(); ++line) {
            const int y = (row - 1) * kCellSize + line;
            const int x0 = (column - 1) * kCellSize;
            std::fill_n(frame.begin() + y * kScreenWidth + x0, kCellSize, ink);
        }
    }

    SDL_UpdateTexture(texture, nullptr, frame.data(),
                      kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const SDL_Rect box = letterbox(outW, outH);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &box);
    SDL_RenderPresent(renderer);

    presentedVersion = s.pictureVersion();
    presentedCursor = cursor;
    exposed = false;
    lastPresent = now;
}

// Presents when the picture changed and a display refresh has passed since
// the last frame; otherwise a later poll does it.
void WindowBackend::Impl::presentWhenDue(const ScreenServices& s) {
    const auto now = Clock::now();
    if (now - lastPresent >= framePeriod && frameWanted(s, now)) present(s, now);
}

SDL_Rect WindowBackend::Impl::windowLetterbox() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return letterbox(w, h);
}

// A window position (in window coordinates) to the screen pixel shown there;
// positions on the black bars go to the nearest edge pixel.
SDL_Point WindowBackend::Impl::toScreenPixel(int windowX, int windowY) const {
    const SDL_Rect box = windowLetterbox();
    const long long x = (static_cast<long long>(windowX) - box.x) * kScreenWidth / box.w;
    const long long y = (static_cast<long long>(windowY) - box.y) * kScreenHeight / box.h;
    return SDL_Point{static_cast<int>(std::clamp<long long>(x, 0, kScreenWidth - 1)),
                     static_cast<int>(std::clamp<long long>(y, 0, kScreenHeight - 1))};
}

// Full screen and back. The window's size is restored explicitly on the way
// back: without a window manager (or with a forgetful one) the window would
// otherwise keep the size of the screen in name only.
void WindowBackend::Impl::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, windowedSize.x, windowedSize.y);
    } else {
        SDL_GetWindowSize(window, &windowedSize.x, &windowedSize.y);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    exposed = true;
}

WindowBackend::WindowBackend() : impl_(std::make_unique<Impl>()) {}

WindowBackend::~WindowBackend() = default;

KeyToken WindowBackend::pollKey(const ScreenServices& screen) {
    Impl& w = *impl_;
    const auto now = Clock::now();
    if (now - w.lastPump >= kEventPumpInterval) w.pumpEvents();
    if (w.keys.empty() && !w.closed && ++w.emptyPolls >= kPollsPerBatch) {
        // The end of a batch of empty polls: rest for what is left of its time.
        w.presentWhenDue(screen);
        w.restUntil(w.batchStart + kIdleBatchTime);
        w.emptyPolls = 0;
        w.batchStart = Clock::now();
    }
    w.presentWhenDue(screen);
    if (w.closed) throw SessionEnded{};
    if (w.keys.empty()) return {};
    w.emptyPolls = 0;
    w.batchStart = Clock::now();
    KeyToken key = std::move(w.keys.front());
    w.keys.pop_front();
    return key;
}

// Each new shown page gets a frame of its own, at most one per display
// refresh: the poll waits out the rest of the refresh period if need be.
void WindowBackend::visualPageChanged(const ScreenServices& screen) {
    Impl& w = *impl_;
    const auto due = w.lastPresent + w.framePeriod;
    if (Clock::now() < due) std::this_thread::sleep_until(due);
    w.pumpEvents();
    w.present(screen, Clock::now());
}

void WindowBackend::beep() {
    Impl& w = *impl_;
    if (w.audio == 0 || w.beepSamples.empty()) return;
    SDL_QueueAudio(w.audio, w.beepSamples.data(),
                   static_cast<Uint32>(w.beepSamples.size() * sizeof(std::int16_t)));
}

bool WindowBackend::hasPointer() const { return true; }

void WindowBackend::showPointer(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

// Moves the real pointer to the window position that shows pixel (x, y), the
// middle of that pixel. A pointer that is elsewhere on the desktop is left
// alone: the window does not pull it away from other programs.
void WindowBackend::movePointer(int x, int y) {
    Impl& w = *impl_;
    if (SDL_GetMouseFocus() != w.window) return;
    const SDL_Rect box = w.windowLetterbox();
    const int px = std::clamp(x, 0, kScreenWidth - 1);
    const int py = std::clamp(y, 0, kScreenHeight - 1);
    const int wx = box.x + static_cast<int>((2LL * px + 1) * box.w / (2 * kScreenWidth));
    const int wy = box.y + static_cast<int>((2LL * py + 1) * box.h / (2 * kScreenHeight));
    SDL_WarpMouseInWindow(w.window, wx, wy);
}

int WindowBackend::buttonsDown() const { return impl_->buttons; }

ButtonPresses WindowBackend::takeLeftPresses() {
    ButtonPresses taken = impl_->presses;
    impl_->presses.count = 0;
    return taken;
}

}  // namespace caelomap
