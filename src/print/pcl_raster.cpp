#include "print/pcl_raster.h"

namespace caelomap {

void appendSequence(std::vector<std::uint8_t>& job, std::string_view sequence) {
    job.insert(job.end(), sequence.begin(), sequence.end());
}

void appendRasterRow(std::vector<std::uint8_t>& job, std::span<const std::uint8_t> row) {
    appendSequence(job, kPclRowPrefix);
    job.insert(job.end(), row.begin(), row.end());
}

std::vector<std::uint8_t> buildRasterJob(std::span<const std::uint8_t> plane) {
    std::vector<std::uint8_t> job;
    job.reserve(kPrinterFileBytes);
    appendSequence(job, kPclStartSequence);
    for (std::size_t start = 0; start + kRasterRowBytes <= plane.size(); start += kRasterRowBytes)
        appendRasterRow(job, plane.subspan(start, kRasterRowBytes));
    appendSequence(job, kPclEndSequence);
    return job;
}

}  // namespace caelomap
