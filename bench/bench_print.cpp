// The printer-file build beside a bare copy of the same memory traffic, and
// the whole P key (whitening pass, both temporary files, a job appended to
// /dev/null) beside bare loops and file writes of the same sizes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench_support.h"
#include "core/program.h"
#include "platform/mouse_driver.h"
#include "platform/screen_services.h"
#include "print/pcl_raster.h"
#include "print/printers.h"
#include "print/screen_dump.h"

namespace caelomap {
namespace {

constexpr std::size_t kImageFileBytes = 7 + kPlaneBytes;

std::vector<std::uint8_t> samplePlane() {
    std::vector<std::uint8_t> plane(kPlaneBytes);
    for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<std::uint8_t>(i * 7);
    return plane;
}

void BM_PrinterFileBuild(benchmark::State& state) {
    const std::vector<std::uint8_t> plane = samplePlane();
    for (auto _ : state) {
        std::vector<std::uint8_t> job = buildRasterJob(plane);
        benchmark::DoNotOptimize(job.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPrinterFileBytes);
}
BENCHMARK(BM_PrinterFileBuild);

// Baseline: the 28 000 bytes copied into a fresh 30 122-byte buffer with the
// three sequences and the 350 row prefixes.
void BM_PrinterFileBaseline(benchmark::State& state) {
    const std::vector<std::uint8_t> plane = samplePlane();
    for (auto _ : state) {
        std::vector<std::uint8_t> job(kPrinterFileBytes);
        std::uint8_t* out = job.data();
        std::memcpy(out, kPclStartSequence.data(), kPclStartSequence.size());
        out += kPclStartSequence.size();
        for (int r = 0; r < kRasterRows; ++r) {
            std::memcpy(out, kPclRowPrefix.data(), kPclRowPrefix.size());
            out += kPclRowPrefix.size();
            std::memcpy(out, plane.data() + r * kRasterRowBytes, kRasterRowBytes);
            out += kRasterRowBytes;
        }
        std::memcpy(out, kPclEndSequence.data(), kPclEndSequence.size());
        benchmark::DoNotOptimize(job.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPrinterFileBytes);
}
BENCHMARK(BM_PrinterFileBaseline);

// Runs the benchmark inside a fresh folder, where the temporary files go.
class ScratchFolder {
public:
    ScratchFolder() : previous_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "caelomap-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

void BM_PrintScreen(benchmark::State& state) {
    ScratchFolder scratch;
    testing::ProgramRig<testing::NullBackend> rig(".", "/dev/null");
    ScreenServices& screen = rig.screen;
    Program& p = rig.p;
    for (int y = 0; y < kScreenHeight; y += 3)
        for (int x = 0; x < kScreenWidth; x += 5) screen.plotPixel(x, y, 1 + (x + y) % 15);
    for (auto _ : state) printScreen(p);
}
BENCHMARK(BM_PrintScreen);

void writeAndKeep(const char* name, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::close(fd);
}

// Baseline: one read and one conditional write of every pixel of a bare
// page, the two files written, read back and deleted, the job written once.
void BM_PrintScreenBaseline(benchmark::State& state) {
    ScratchFolder scratch;
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight, 0);
    for (std::size_t i = 0; i < page.size(); i += 7)
        page[i] = static_cast<std::uint8_t>(1 + i % 15);
    const std::vector<std::uint8_t> image(kImageFileBytes, 0x55);
    const std::vector<std::uint8_t> job(kPrinterFileBytes + 1, 0x55);
    std::vector<std::uint8_t> back(kPrinterFileBytes + 1);
    const int sink = ::open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        for (auto& pixel : page)
            if (pixel > 0) pixel = 15;
        benchmark::DoNotOptimize(page.data());
        writeAndKeep("image", image);
        writeAndKeep("job", job);
        for (const char* name : {"image", "job"}) {
            const int fd = ::open(name, O_RDONLY);
            benchmark::DoNotOptimize(::read(fd, back.data(), back.size()));
            ::close(fd);
        }
        benchmark::DoNotOptimize(::write(sink, job.data(), job.size()));
        ::unlink("image");
        ::unlink("job");
    }
    ::close(sink);
}
BENCHMARK(BM_PrintScreenBaseline);

}  // namespace
}  // namespace caelomap
