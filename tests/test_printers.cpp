// The printer ports: the raw job through a stand-in `lp` found on PATH, and
// the file a job is appended to.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "headless_harness.h"
#include "print/printers.h"
#include "process_runner.h"
#include "stand_in_lp.h"

namespace caelomap {
namespace {

namespace fs = std::filesystem;

// Every byte value, twice, with NUL, line ends and the form feed among them.
std::string sampleJob() {
    std::string job;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b) job += static_cast<char>(b);
    return job;
}

using testing::readWholeFile;
using testing::StandInLp;

class Printers : public ::testing::Test {
protected:
    Printers() { work.write("job.pcl", sampleJob()); }
    fs::path job() const { return work.path() / "job.pcl"; }
    fs::path file(const char* name) const { return work.path() / name; }
    testing::TempFolder work;
};

TEST_F(Printers, TheSystemPrinterGivesLpTheBytesAndTheFormFeedAsOneRawJob) {
    const std::string capture = file("received").string();
    StandInLp lp("printf '%s|' \"$@\" > '" + file("arguments").string() + "'\n" + "cat > '" +
                 capture + "'\necho chatter; echo noise >&2\n");
    SystemPrinter printer;
    std::string failure;
    EXPECT_TRUE(printer.deliver(job(), failure)) << failure;
    EXPECT_EQ(readWholeFile(capture), sampleJob() + '\f');
    EXPECT_EQ(readWholeFile(file("arguments")), "-o|raw|");
}

TEST_F(Printers, TheSystemPrinterReportsAnLpThatFailsOrIsMissing) {
    struct Case {
        const char* what;
        std::optional<std::string> script;
    };
    // clang-format off
    const Case cases[] = {
        {"lp exits with an error after reading", std::string("cat > /dev/null\nexit 1\n")},
        {"lp exits at once without reading", std::string("exit 3\n")},
        {"no lp on PATH", std::nullopt},
    };
    // clang-format on
    // A job larger than a pipe holds: an lp that stops reading makes the
    // writes fail, which must not end the program.
    work.write("large.pcl", std::string(1 << 20, '\x55'));
    for (const Case& c : cases) {
        for (const char* name : {"job.pcl", "large.pcl"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + name);
            StandInLp lp(c.script);
            SystemPrinter printer;
            std::string failure;
            EXPECT_FALSE(printer.deliver(file(name), failure));
            EXPECT_FALSE(failure.empty());
        }
    }
}

TEST_F(Printers, TheFilePrinterAppendsEachJobWithItsFormFeed) {
    FilePrinter printer(file("printer.out"));
    std::string failure;
    EXPECT_TRUE(printer.deliver(job(), failure)) << failure;
    EXPECT_TRUE(printer.deliver(job(), failure)) << failure;
    EXPECT_EQ(readWholeFile(file("printer.out")), sampleJob() + '\f' + sampleJob() + '\f');

    FilePrinter nowhere(file("missing folder") / "printer.out");
    EXPECT_FALSE(nowhere.deliver(job(), failure));
    EXPECT_FALSE(FilePrinter(file("printer.out")).deliver(file("no such job"), failure));
    EXPECT_EQ(readWholeFile(file("printer.out")).size(), 2 * (sampleJob().size() + 1))
        << "nothing added";
}

}  // namespace
}  // namespace caelomap
