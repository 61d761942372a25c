// The printer-file build beside a bare copy of the same memory traffic, and
// the whole P key (whitening pass, both temporary files, a job appended to
// /dev/null) beside its limit: plain loops and the same system calls.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench_support.h"
#include "core/program.h"
#include "headless_harness.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/screen_services.h"
#include "print/pcl_raster.h"
#include "print/printers.h"
#include "print/screen_dump.h"

namespace caelomap {
namespace {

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
struct ScratchFolder {
    testing::TempFolder folder;
    testing::CurrentFolder inside{folder.path()};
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

// Eight pixels of a plain page whitened and packed into a plane byte, the
// leftmost pixel in the top bit.
std::uint8_t whitenAndPack(std::uint8_t* pixels) {
    std::uint64_t word = 0;
    std::memcpy(&word, pixels, sizeof word);
    const std::uint64_t lowSeven = 0x7F7F7F7F7F7F7F7FULL, lowBits = 0x0101010101010101ULL;
    const std::uint64_t flags = ((((word & lowSeven) + lowSeven) | word) >> 7) & lowBits;
    word = flags * 15;
    std::memcpy(pixels, &word, sizeof word);
    return static_cast<std::uint8_t>((flags * 0x8040201008040201ULL) >> 56);
}

// A file created fresh and written whole, as the dump creates its files.
void createAndWrite(const char* name, std::initializer_list<std::span<const std::uint8_t>> parts) {
    ::unlink(name);
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    for (const auto& part : parts) benchmark::DoNotOptimize(::write(fd, part.data(), part.size()));
    ::close(fd);
}

// A file read back whole in one read, its size taken from the open file.
std::size_t readBack(const char* name, std::vector<std::uint8_t>& into) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    struct stat file {};
    if (fd < 0 || ::fstat(fd, &file) != 0) return 0;
    into.resize(static_cast<std::size_t>(file.st_size));
    const ssize_t got = ::read(fd, into.data(), into.size());
    ::close(fd);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// Limit: the dump's own work in plain code with the fewest system calls
// that still go through both temporary files: the page whitened and packed
// in one pass, the image file created and written (header, plane), read
// back in one read, the printer file built and written, read back the same
// way, the printer file looked up, the job and its form feed appended to it
// in one write, both files deleted. It leaves out what P does beyond the
// files' bytes: the status row and the beep, the lock that keeps another
// program's print waiting, the check that a file read back is the one
// written, and the caption.
void BM_PrintScreenLimit(benchmark::State& state) {
    ScratchFolder scratch;
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight, 0);
    for (int y = 0; y < kScreenHeight; y += 3)
        for (int x = 0; x < kScreenWidth; x += 5)
            page[static_cast<std::size_t>(y * kScreenWidth + x)] =
                static_cast<std::uint8_t>(1 + (x + y) % 15);
    const std::array<std::uint8_t, 7> header = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x60, 0x6D};
    std::vector<std::uint8_t> image, job;
    for (auto _ : state) {
        std::vector<std::uint8_t> plane(kPlaneBytes);
        for (int i = 0; i < kPlaneBytes; ++i)
            plane[static_cast<std::size_t>(i)] = whitenAndPack(page.data() + 8 * i);
        createAndWrite("CAELOMAP.T1$", {header, plane});
        const std::size_t imageBytes = readBack("CAELOMAP.T1$", image);
        std::vector<std::uint8_t> built(kPrinterFileBytes);
        std::uint8_t* out = built.data();
        std::memcpy(out, kPclStartSequence.data(), kPclStartSequence.size());
        out += kPclStartSequence.size();
        for (std::size_t r = 0; 7 + (r + 1) * kRasterRowBytes <= imageBytes; ++r) {
            std::memcpy(out, kPclRowPrefix.data(), kPclRowPrefix.size());
            out += kPclRowPrefix.size();
            std::memcpy(out, image.data() + 7 + r * kRasterRowBytes, kRasterRowBytes);
            out += kRasterRowBytes;
        }
        std::memcpy(out, kPclEndSequence.data(), kPclEndSequence.size());
        createAndWrite("CAELOMAP.T2$", {built});
        const std::size_t jobBytes = readBack("CAELOMAP.T2$", job);
        job.resize(jobBytes);
        job.push_back(kFormFeed);
        struct stat target {};
        benchmark::DoNotOptimize(::stat("/dev/null", &target));
        const int printer = ::open("/dev/null", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(printer, job.data(), job.size()));
        ::close(printer);
        ::unlink("CAELOMAP.T1$");
        ::unlink("CAELOMAP.T2$");
    }
}
BENCHMARK(BM_PrintScreenLimit);

}  // namespace
}  // namespace caelomap
