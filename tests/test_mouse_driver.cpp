/*
 * Checks MouseDriver from its caller's side. A fake backend is built with or without a pointer and
 * handed to the driver; the tests then read what mouseCall leaves in its four parameters and what
 * reached the backend. The first parameter carries the function number in, and some functions
 * overwrite it with a result. The press and pointer tests send function 0, the reset, before
 * anything else.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/chart_state.h"
#include "fake_backend.h"
#include "platform/machine/mouse_driver.h"

namespace caelomap {
namespace {

struct Registers {
    std::int16_t m1 = 0, m2 = 0, m3 = 0, m4 = 0;
};

// mouseCall changes its arguments in place. Since r is a copy, the returned set shows both what
// the function wrote and what it left as passed in.
Registers call(MouseDriver& driver, Registers r) {
    driver.mouseCall(r.m1, r.m2, r.m3, r.m4);
    return r;
}

// Joins two bytes with the low one first, so 0x34 followed by 0x12 reads as 0x1234. The shift
// binds tighter than the OR.
std::uint16_t vectorWord(const MouseDriver& driver, std::uint16_t offset) {
    return static_cast<std::uint16_t>(driver.peekByte(0, offset) | driver.peekByte(0, offset + 1)
                                                                       << 8);
}

TEST(MouseDriver, WithoutAPointerTheVectorIsEmptyAndDetectionFails) {
    testing::FakeBackend backend(false);
    MouseDriver driver(backend);
    EXPECT_EQ(vectorWord(driver, 0xCC), 0);
    EXPECT_EQ(vectorWord(driver, 0xCE), 0);

    ChartState state;
    // Starts at 1 so that the 0 expected below can only come from detectMouse.
    state.mouseActive = 1;
    detectMouse(driver, {state.mouseM1, state.mouseM2, state.mouseM3, state.mouseM4},
                state.mouseActive, state.mouseCursorState);
    EXPECT_EQ(state.mouseActive, 0);
    EXPECT_EQ(state.mouseCursorState, -1);

    const Registers reset = call(driver, {0, 7, 8, 9});
    EXPECT_EQ(reset.m1, 0);
    EXPECT_EQ(reset.m2, -1);
    EXPECT_EQ(reset.m3, 8);
    EXPECT_EQ(reset.m4, 9);
}

TEST(MouseDriver, WithAPointerTheVectorPointsAtAHandlerAndDetectionSucceeds) {
    testing::FakeBackend backend(true);
    MouseDriver driver(backend);
    const std::uint16_t offset = vectorWord(driver, 0xCC);
    const std::uint16_t segment = vectorWord(driver, 0xCE);
    EXPECT_TRUE(segment != 0 || offset != 0);
    // A nonzero vector is not enough: one aimed at a bare IRET would return without doing
    // anything.
    EXPECT_NE(driver.peekByte(segment, offset), kIretInstruction);

    ChartState state;
    detectMouse(driver, {state.mouseM1, state.mouseM2, state.mouseM3, state.mouseM4},
                state.mouseActive, state.mouseCursorState);
    EXPECT_EQ(state.mouseActive, 1);
    EXPECT_EQ(state.mouseCursorState, 0);
    EXPECT_EQ(state.mouseM1, -1);
    EXPECT_EQ(state.mouseM2, 2);
    EXPECT_FALSE(backend.pointerShown);  // the reset leaves the pointer hidden
}

TEST(MouseDriver, PressDataCountsPressesSinceTheLastCallAndClampsThePosition) {
    testing::FakeBackend backend(true);
    MouseDriver driver(backend);
    call(driver, {0, 0, 0, 0});
    backend.queuePress(100, 200);
    // Lies outside the screen on both axes, so the position reads back as 639 and 0.
    backend.queuePress(700, -5);

    Registers r = call(driver, {5, 0, 0, 0});
    EXPECT_EQ(r.m1, 0);  // no button held now
    EXPECT_EQ(r.m2, 2);
    EXPECT_EQ(r.m3, 639);
    EXPECT_EQ(r.m4, 0);

    // Reading the data clears the count but keeps the position.
    r = call(driver, {5, 0, 0, 0});
    EXPECT_EQ(r.m2, 0);
    EXPECT_EQ(r.m3, 639);  // still the last press
    EXPECT_EQ(r.m4, 0);

    backend.queuePress(12, 400);
    r = call(driver, {5, 0, 0, 0});
    EXPECT_EQ(r.m2, 1);
    EXPECT_EQ(r.m3, 12);
    EXPECT_EQ(r.m4, 349);
}

TEST(MouseDriver, PointerFunctionsDriveTheBackendAndLeaveTheParameters) {
    testing::FakeBackend backend(true);
    MouseDriver driver(backend);
    call(driver, {0, 0, 0, 0});
    const Registers shown = call(driver, {1, 11, 12, 13});
    EXPECT_TRUE(backend.pointerShown);
    EXPECT_EQ(shown.m1, 1);
    EXPECT_EQ(shown.m2, 11);
    const Registers moved = call(driver, {4, 0, 320, 168});
    EXPECT_EQ(backend.pointerX, 320);
    EXPECT_EQ(backend.pointerY, 168);
    EXPECT_EQ(moved.m1, 4);
    EXPECT_EQ(moved.m3, 320);
    call(driver, {2, 0, 0, 0});
    EXPECT_FALSE(backend.pointerShown);
    const Registers other = call(driver, {3, 21, 22, 23});  // a function the program never uses
    EXPECT_EQ(other.m1, 3);
    EXPECT_EQ(other.m4, 23);
}

}  // namespace
}  // namespace caelomap
