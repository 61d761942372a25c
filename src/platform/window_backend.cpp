#include "platform/window_backend.h"

#include <stdexcept>

namespace caelomap {
// placeholders until built
struct WindowBackend::Impl {};
WindowBackend::WindowBackend() { throw std::runtime_error("window not built"); }
WindowBackend::~WindowBackend() = default;
KeyToken WindowBackend::pollKey(const ScreenServices&) { throw SessionEnded{}; }
void WindowBackend::visualPageChanged(const ScreenServices&) {}
void WindowBackend::beep() {}
bool WindowBackend::hasPointer() const { return false; }
void WindowBackend::showPointer(bool) {}
void WindowBackend::movePointer(int, int) {}
int WindowBackend::buttonsDown() const { return 0; }
ButtonPresses WindowBackend::takeLeftPresses() { return {}; }
}  // namespace caelomap
