// The resident mouse driver behind software interrupt 33h, emulated over the
// backend's pointer device. One operation, `mouseCall`, makes every call; the
// parameters are the four 16-bit registers AX, BX, CX, DX passed by reference.
// The detection reads the interrupt vector table of an emulated low memory,
// which holds a handler address only when the backend has a pointer.
#pragma once

#include <cstdint>

#include "platform/machine/display_backend.h"

namespace caelomap {

constexpr int kMouseVector = 0x33;
constexpr std::uint8_t kIretInstruction = 207;

enum MouseFunction : std::int16_t {
    kMouseReset = 0,
    kMouseShowPointer = 1,
    kMouseHidePointer = 2,
    kMouseMovePointer = 4,
    kMousePressData = 5,
};

class MouseDriver {
public:
    explicit MouseDriver(DisplayBackend& backend);

    // Issues function m1; results come back in the parameters as the table of
    // functions says.
    void mouseCall(std::int16_t& m1, std::int16_t& m2, std::int16_t& m3, std::int16_t& m4);

    // One byte of the emulated memory (segment:offset); used by the detection.
    std::uint8_t peekByte(std::uint16_t segment, std::uint16_t offset) const;

    // Whether the interrupt vector points at a handler whose first
    // instruction is not a bare IRET.
    bool driverTest() const;

    // The wheel steps and the drag since the last call, in pixels clamped
    // to the screen; none before the driver was reset.
    PointerGestures takeGestures();

private:
    DisplayBackend& backend_;
    bool driverFound_ = false;
    std::uint16_t handlerSegment_ = 0;
    std::uint16_t handlerOffset_ = 0;
    std::int16_t lastPressX_ = 0;  // position of the last left press taken
    std::int16_t lastPressY_ = 0;
};

// The four registers of one driver call, as the caller keeps them.
struct MouseRegisters {
    std::int16_t& m1;
    std::int16_t& m2;
    std::int16_t& m3;
    std::int16_t& m4;
};

// The detection algorithm: the vector test, then a reset call through
// `registers`. Sets `mouseActive` (1 with a driver that answered, else 0) and
// `mouseCursorState` (0 pointer hidden, -1 no driver).
void detectMouse(MouseDriver& driver, MouseRegisters registers, std::int16_t& mouseActive,
                 std::int16_t& mouseCursorState);

}  // namespace caelomap
