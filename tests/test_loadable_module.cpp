/*
 * Checks how a shared library is found, opened, queried, handed over and refused. The copies of
 * one probe module differ in the number their entry point returns, so calling it through copyOf
 * tells which file was really loaded. Opening yields an optional module and, on failure, fills the
 * error string passed in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "headless_harness.h"
#include "platform/system/loadable_module.h"

namespace caelomap {
namespace {

constexpr const char* kProbe = "libcaelomap_loader_probe.so";
using ProbeCopy = int (*)();

// Set by the build; its subfolders hold copies of the probe under the same file name.
const std::filesystem::path kProbeFolder = CAELOMAP_PROBE_FOLDER;

// Which copy of the probe module a loaded module is; 0 when it has no entry.
int copyOf(const LoadableModule& module) {
    // The entry is looked up by its plain name and called as a function without arguments, so
    // ProbeCopy has to match the probe's own declaration.
    const auto entry = reinterpret_cast<ProbeCopy>(module.symbol("caelomap_probe_copy"));
    return entry != nullptr ? entry() : 0;
}

TEST(LoadableModule, OpensTheModuleBesideTheRunningExecutable) {
    std::string error;
    const auto module = LoadableModule::open(kProbe, error);
    ASSERT_TRUE(module.has_value()) << error;
    // Copy 3 is the one beside the test executable; 1 or 2 would mean that another folder was
    // searched.
    EXPECT_EQ(copyOf(*module), 3);
}

// Order decides, not the copy's number: both orders of the same two folders are tried, and folders
// without the module are passed over.
TEST(LoadableModule, TakesTheFirstFolderThatHasTheModule) {
    struct Case {
        std::vector<std::filesystem::path> folders;
        int copy;
    };
    const std::filesystem::path missing = kProbeFolder / "nowhere";
    // clang-format off
    const std::vector<Case> cases = {
        {{kProbeFolder / "1", kProbeFolder / "2"}, 1},
        {{kProbeFolder / "2", kProbeFolder / "1"}, 2},
        {{missing, kProbeFolder / "2"},            2},
        {{missing, missing, kProbeFolder / "1"},   1},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string error;
        const auto module = LoadableModule::openFromFolders(kProbe, c.folders, error);
        ASSERT_TRUE(module.has_value()) << c.folders.front() << ": " << error;
        EXPECT_EQ(copyOf(*module), c.copy) << "first folder " << c.folders.front();
    }
}

// A folder without the file is skipped, but a file that is present and fails to load ends the
// search. Folder 1 would have worked, and the error must still name the library that the copy in
// needs depends on.
TEST(LoadableModule, StopsAtTheFirstFolderThatHasTheModuleWhenItWillNotLoad) {
    std::string error;
    const auto module = LoadableModule::openFromFolders(
        kProbe, {kProbeFolder / "nowhere", kProbeFolder / "needs", kProbeFolder / "1"}, error);
    // The message is evaluated only if the check fails, and then the module exists and can be
    // dereferenced.
    EXPECT_FALSE(module.has_value()) << "copy " << copyOf(*module) << " was opened";
    EXPECT_NE(error.find("libcaelomap_probe_absent.so"), std::string::npos) << error;
}

TEST(LoadableModule, ReportsTheLoadersErrorWhenNoFolderHasTheModule) {
    std::string error;
    EXPECT_FALSE(LoadableModule::open("libcaelomap_no_such_module.so", error).has_value());
    EXPECT_NE(error.find("libcaelomap_no_such_module.so"), std::string::npos) << error;

    // Emptied so that the message from the first failure cannot satisfy the check for the second.
    error.clear();
    EXPECT_FALSE(LoadableModule::openFromFolders(kProbe, {}, error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(LoadableModule, FindsOnlyTheExportedEntryPoints) {
    std::string error;
    const auto module = LoadableModule::openFromFolders(kProbe, {kProbeFolder / "1"}, error);
    ASSERT_TRUE(module.has_value()) << error;
    EXPECT_NE(module->symbol("caelomap_probe_copy"), nullptr);
    EXPECT_EQ(module->symbol("caelomap_probe_hidden"), nullptr);
    EXPECT_EQ(module->symbol("caelomap_no_such_symbol"), nullptr);
}

TEST(LoadableModule, AMovedModuleStaysOpenInItsNewOwner) {
    std::string error;
    auto first = LoadableModule::openFromFolders(kProbe, {kProbeFolder / "1"}, error);
    auto second = LoadableModule::openFromFolders(kProbe, {kProbeFolder / "2"}, error);
    ASSERT_TRUE(first.has_value() && second.has_value()) << error;

    LoadableModule moved(std::move(*first));
    // Destroys the moved-from module. If it still closed the library, the entry called through
    // moved would no longer be mapped.
    first.reset();
    EXPECT_EQ(copyOf(moved), 1);

    // Assigning over an open module replaces copy 1 with copy 2.
    moved = std::move(*second);
    second.reset();
    EXPECT_EQ(copyOf(moved), 2);
}

// A user id that is not the test's: the one of "nobody".
constexpr uid_t kAnotherUser = 65534;

// Write access by others is checked on the file, its folder and the folder above. A sticky parent
// is accepted although all may write to it, because there only an entry's owner, the parent's
// owner or root can rename or remove the entry. A file owned by another user is refused even when
// its mode is 0755.
TEST(LoadableModule, RefusesAModuleThatAnotherUserCouldHavePutThere) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        fs::perms shared;  // the folder the module's folder is in
        fs::perms folder;  // the module's own folder
        fs::perms file;
        bool otherOwner;  // the module file belongs to another user
        bool loads;
    };
    // Mode 0755 lets only the owner write.
    const fs::perms open = fs::perms(0755);
    // clang-format off
    const Case cases[] = {
        {"the user's own, closed to others", open, open, open, false, true},
        {"in a sticky folder open to all", fs::perms(01777), open, open, false, true},
        {"the module file open to writing", open, open, fs::perms(0666), false, false},
        {"its folder open to writing", open, fs::perms(0777), open, false, false},
        {"its folder's folder open to all, not sticky", fs::perms(0777), open, open, false, false},
        {"the module file another user's", open, open, open, true, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherOwner && ::geteuid() != 0) continue;  // only root can give a file away
        const testing::TempFolder root;
        const fs::path shared = root.path() / "shared";
        const fs::path folder = shared / "modules";
        fs::create_directories(folder);
        fs::copy_file(kProbeFolder / "1" / kProbe, folder / kProbe);
        if (c.otherOwner) {
            ASSERT_EQ(::chown((folder / kProbe).c_str(), kAnotherUser, 0), 0);
        }
        // Modes are set explicitly once everything is in place, because those given at creation
        // are subject to the umask.
        fs::permissions(folder / kProbe, c.file);
        fs::permissions(folder, c.folder);
        fs::permissions(shared, c.shared);
        std::string error;
        const auto module = LoadableModule::openFromFolders(kProbe, {folder}, error);
        EXPECT_EQ(module.has_value(), c.loads) << error;
        if (!c.loads) {
            // The refusal has to name the full path of the rejected file.
            EXPECT_NE(error.find("not loading " + (folder / kProbe).string()), std::string::npos)
                << error;
        }
    }
}

}  // namespace
}  // namespace caelomap
