// Output files written whole or not at all, and new files that never
// replace an old one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/whole_file.h"

namespace caelomap {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "caelomap-whole.XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(WholeFile, ReplacesAndAppendsLeavingNoTemporaryFile) {
    Folder folder;
    const fs::path file = folder.path / "out.txt";
    std::string reason;
    writeText(file, "old");
    ASSERT_TRUE(writeWholeFile(file, std::string_view("new"), reason)) << reason;
    EXPECT_EQ(contentsOf(file), "new");
    ASSERT_TRUE(appendWholeFile(file, bytesOf("+more"), reason)) << reason;
    EXPECT_EQ(contentsOf(file), "new+more");
    EXPECT_EQ(entriesIn(folder.path), 1u);
}

TEST(WholeFile, FailuresGiveTheReasonAndLeaveTheOldFile) {
    Folder folder;
    const fs::path existing = folder.path / "shot.png";
    writeText(existing, "old");
    // clang-format off
    const struct {
        const char* what;
        bool (*write)(const fs::path&, std::string&);
        fs::path file;
        const char* reason;
    } cases[] = {
        {"whole file into a missing folder",
         [](const fs::path& f, std::string& r) { return writeWholeFile(f, std::string_view("x"), r); },
         folder.path / "missing" / "out.txt", "No such file or directory"},
        {"whole file onto a full device",
         [](const fs::path& f, std::string& r) { return writeWholeFile(f, std::string_view("x"), r); },
         "/dev/full", "No space left on device"},
        {"new file over an existing one",
         [](const fs::path& f, std::string& r) { return writeNewFile(f, bytesOf("new"), r); },
         existing, "File exists"},
        {"new file into a missing folder",
         [](const fs::path& f, std::string& r) { return writeNewFile(f, bytesOf("new"), r); },
         folder.path / "missing" / "shot.png", "No such file or directory"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(c.write(c.file, reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    EXPECT_EQ(contentsOf(existing), "old");
    EXPECT_EQ(entriesIn(folder.path), 1u) << "no temporary or half-written file is left";
}

TEST(WholeFile, NewFileIsWrittenWhenTheNameIsFree) {
    Folder folder;
    const fs::path file = folder.path / "shot.png";
    std::string reason;
    ASSERT_TRUE(writeNewFile(file, bytesOf("png"), reason)) << reason;
    EXPECT_EQ(contentsOf(file), "png");
}

}  // namespace
}  // namespace caelomap
