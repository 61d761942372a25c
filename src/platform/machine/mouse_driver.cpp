// The mouse driver over the backend's pointer. The emulated low memory holds
// only what the detection looks at: the interrupt vector of 33h and the first
// byte of its handler. With a pointer the vector points at a handler that
// starts with a jump; without one it is 0000:0000, as on a machine where no
// driver was ever loaded.
#include "platform/machine/mouse_driver.h"

#include <algorithm>
#include <limits>

#include "platform/machine/screen_services.h"

namespace caelomap {

namespace {

constexpr std::uint32_t kVectorBytes = 4;
constexpr std::uint32_t kMouseVectorAddress = kMouseVector * kVectorBytes;  // 0000:00CC
constexpr std::uint16_t kHandlerSegment = 0xC800;
constexpr std::uint16_t kHandlerOffset = 0x0100;
constexpr std::uint8_t kJumpInstruction = 0xE9;  // first byte of the handler
constexpr std::int16_t kDriverPresent = -1;
constexpr std::int16_t kResetFailed = -1;
constexpr std::int16_t kButtonCount = 2;
constexpr std::int16_t kLeftButton = 0;

// Real-mode addressing, segment * 16 + offset: C800:0100 is 0xC8100. The sum needs more than 16
// bits, hence the wider type.
std::uint32_t linearAddress(std::uint16_t segment, std::uint16_t offset) {
    return (static_cast<std::uint32_t>(segment) << 4) + offset;
}

// Low byte first, as the vector is stored: bytes 00 01 at 0000:00CC read as 0x0100.
std::uint16_t readWord(const MouseDriver& driver, std::uint16_t offset) {
    return static_cast<std::uint16_t>(
        driver.peekByte(0, offset) |
        (driver.peekByte(0, static_cast<std::uint16_t>(offset + 1)) << 8));
}

// Keeps v on the pixels 0 to limit - 1, so a position equal to the limit becomes the last pixel
// and a negative one 0.
std::int16_t clampedCoordinate(int v, int limit) {
    return static_cast<std::int16_t>(std::clamp(v, 0, limit - 1));
}

}  // namespace

// Only a reference to the backend is kept, so the backend must outlive the driver.
MouseDriver::MouseDriver(DisplayBackend& backend)
    : backend_(backend), handlerSegment_(kHandlerSegment), handlerOffset_(kHandlerOffset) {}

std::uint8_t MouseDriver::peekByte(std::uint16_t segment, std::uint16_t offset) const {
    if (!backend_.hasPointer()) return 0;
    const std::uint32_t address = linearAddress(segment, offset);
    if (address >= kMouseVectorAddress && address < kMouseVectorAddress + kVectorBytes) {
        // Offset in the low word, segment in the high one: 0xC8000100 reads as 00 01 00 C8 from
        // 0000:00CC upward.
        const std::uint32_t vector =
            (static_cast<std::uint32_t>(handlerSegment_) << 16) | handlerOffset_;
        return static_cast<std::uint8_t>(vector >> (8 * (address - kMouseVectorAddress)));
    }
    if (address == linearAddress(handlerSegment_, handlerOffset_)) return kJumpInstruction;
    return 0;
}

// With a pointer the handler's first byte is the jump, so the test passes; without one both words
// read 0 and it fails before the handler is looked at.
bool MouseDriver::driverTest() const {
    const auto offset = readWord(*this, static_cast<std::uint16_t>(kMouseVectorAddress));
    const auto segment = readWord(*this, static_cast<std::uint16_t>(kMouseVectorAddress + 2));
    return (segment != 0 || offset != 0) && peekByte(segment, offset) != kIretInstruction;
}

// m1 carries the function in and, for a reset or a press query, a result out, so a caller must set
// it again before the next call.
void MouseDriver::mouseCall(std::int16_t& m1, std::int16_t& m2, std::int16_t& m3,
                            std::int16_t& m4) {
    if (m1 == kMouseReset) {
        // The vector is tested only until a reset has succeeded; a failed one leaves m3 and m4 as
        // they were.
        if (!driverFound_ && !driverTest()) {
            m1 = 0;
            m2 = kResetFailed;
            return;
        }
        driverFound_ = true;
        // A reset hides the pointer and forgets the presses counted so far.
        backend_.showPointer(false);
        // Taken only to be dropped: otherwise a click or drag from before the reset would turn up
        // in the first query after it.
        backend_.takeLeftPresses();
        backend_.takePointerGestures();
        lastPressX_ = lastPressY_ = 0;
        m1 = kDriverPresent;
        m2 = kButtonCount;
        return;
    }
    if (!backend_.hasPointer()) return;  // no driver: the call goes nowhere
    switch (m1) {
        case kMouseShowPointer: backend_.showPointer(true); break;
        case kMouseHidePointer: backend_.showPointer(false); break;
        case kMouseMovePointer:
            backend_.movePointer(clampedCoordinate(m3, kScreenWidth),
                                 clampedCoordinate(m4, kScreenHeight));
            break;
        case kMousePressData: {
            const bool leftButton = m2 == kLeftButton;
            m1 = static_cast<std::int16_t>(backend_.buttonsDown());
            // Another button reports no presses, but m1 still holds the buttons now down, and the
            // left presses stay counted for a later query.
            if (!leftButton) {
                m2 = m3 = m4 = 0;
                break;
            }
            const ButtonPresses presses = backend_.takeLeftPresses();
            // Without a new press the former position stands: after one press at (100, 50) a first
            // query gives 1, 100, 50 and a second 0, 100, 50.
            if (presses.count > 0) {
                lastPressX_ = clampedCoordinate(presses.lastX, kScreenWidth);
                lastPressY_ = clampedCoordinate(presses.lastY, kScreenHeight);
            }
            // Capped so that a count above 32767 does not turn negative in the 16-bit register.
            m2 = static_cast<std::int16_t>(
                std::min(presses.count, int{std::numeric_limits<std::int16_t>::max()}));
            m3 = lastPressX_;
            m4 = lastPressY_;
            break;
        }
        default: break;  // functions the program does not use leave the parameters alone
    }
}

// Before a successful reset the gestures are left with the backend, and that reset then discards
// them. Taking them empties the backend's record, so each gesture is reported once.
PointerGestures MouseDriver::takeGestures() {
    if (!driverFound_ || !backend_.hasPointer()) return {};
    PointerGestures g = backend_.takePointerGestures();
    g.wheelX = clampedCoordinate(g.wheelX, kScreenWidth);
    g.wheelY = clampedCoordinate(g.wheelY, kScreenHeight);
    g.fromX = clampedCoordinate(g.fromX, kScreenWidth);
    g.fromY = clampedCoordinate(g.fromY, kScreenHeight);
    g.toX = clampedCoordinate(g.toX, kScreenWidth);
    g.toY = clampedCoordinate(g.toY, kScreenHeight);
    return g;
}

// The registers struct is copied, but its members are references, so the reset's results land in
// the caller's own variables. If the vector test fails, no call is made and they keep their
// values.
void detectMouse(MouseDriver& driver, MouseRegisters registers, std::int16_t& mouseActive,
                 std::int16_t& mouseCursorState) {
    mouseActive = 0;
    if (driver.driverTest()) mouseActive = 1;
    if (mouseActive == 1) {
        registers.m1 = kMouseReset;
        driver.mouseCall(registers.m1, registers.m2, registers.m3, registers.m4);
        // The vector test alone is not enough: a reset that answers 0 also counts as no driver.
        if (registers.m1 == 0) mouseActive = 0;
    }
    // 0 fits a found driver because the reset has just hidden the pointer.
    mouseCursorState = static_cast<std::int16_t>(mouseActive == 1 ? 0 : -1);
}

}  // namespace caelomap
