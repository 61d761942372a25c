// The window module's table: the program calls into a module only when its
// table has this program's number.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backends/window_backend.h"
#include "platform/system/loadable_module.h"

namespace caelomap {
namespace {

// Each case goes through two steps, opening the library and then asking it for its table, so a
// refusal in the second step is told apart from a file that does not load.
TEST(WindowModule, OnlyATableOfThisProgramsShapeIsTaken) {
    struct Case {
        const char* what;
        std::string file;
        // Both probe cases use one file name, so only the folder ("1" or "2") selects which
        // library is opened.
        std::filesystem::path folder;
        bool taken;
    };
    const std::filesystem::path probes = CAELOMAP_PROBE_FOLDER;
    const std::vector<Case> cases = {
        {"the window module as built", kCaelomapWindowModuleFile,
         std::filesystem::path(CAELOMAP_BINARY).parent_path(), true},
        {"a module without the table", "libcaelomap_loader_probe.so", probes / "1", false},
        {"a table of another number", "libcaelomap_loader_probe.so", probes / "2", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto module = LoadableModule::openFromFolders(c.file, {c.folder}, error);
        // Even the refused modules must load. ASSERT ends the whole test here, because the next
        // line dereferences the optional.
        ASSERT_TRUE(module.has_value()) << c.what << ": " << error;
        const CaelomapWindowModule* table = windowModuleTable(*module, error);
        EXPECT_EQ(table != nullptr, c.taken) << c.what;
        if (c.taken) {
            EXPECT_NE(table->openWindow, nullptr) << c.what;
        } else {
            // The text names the window module's file although the probe opened has another name.
            EXPECT_EQ(error, "libcaelomap_window.so is not this program's window module") << c.what;
        }
    }
}

}  // namespace
}  // namespace caelomap
