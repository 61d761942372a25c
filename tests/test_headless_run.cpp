#include <gtest/gtest.h>

#include <string>

#include "headless_harness.h"

namespace caelomap {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(HeadlessRun, AMissingCatalogueIsAFatalErrorShownInColour12) {
    testing::TempFolder empty;
    const testing::HeadlessRun run = testing::runHeadless("", empty.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.errors, "File not found")) << run.errors;
    EXPECT_TRUE(contains(run.errors, "CAELOMAP.DAT")) << run.errors;
    // The message stands on a row of its own in colour 12 (hex C).
    bool shown = false;
    for (int row = 1; row <= 43 && !shown; ++row)
        shown = contains(run.textRow(row), "File not found") && contains(run.colourRow(row), "CCCC");
    EXPECT_TRUE(shown) << run.text;
}

TEST(HeadlessRun, TheFatalErrorWaitsForAKey) {
    testing::TempFolder empty;
    // The wait polls through the idle polls, takes the first key and the run
    // ends there, whatever the rest of the script holds.
    const testing::HeadlessRun run = testing::runHeadless("idle 5 x Q", empty.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.keyPolls, 6);
    const testing::HeadlessRun clicked = testing::runHeadless("click 1 1 idle 2", empty.path());
    EXPECT_EQ(clicked.exitStatus, 1);
    EXPECT_EQ(clicked.keyPolls, 3) << "a click is no key";
}

}  // namespace
}  // namespace caelomap
