#include "page_driver/ppm_writer.h"

#include "runtime/vectorize.h"

namespace page_driver {
namespace {

constexpr size_t kPixelSize = headless::viewer::OffscreenSurface::kBytesPerPixel;

QV_VECTORIZED void SwapRedAndBlue(uint8_t* __restrict out, const uint8_t* __restrict in, size_t pixel_count) {
  for (size_t i = 0; i < pixel_count; ++i, in += kPixelSize, out += kPixelSize) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
  }
}

}  // namespace

void PpmWriter::Begin(headless::viewer::ViewSize size) {
  if (path_.empty()) return;
  file_ = std::fopen(path_.c_str(), "wb");
  failed_ = !file_ || std::fprintf(file_, "P6\n%d %d\n255\n", size.width, size.height) < 0;
  row_.resize(size.width * kPixelSize);
}

void PpmWriter::AddRow(std::span<const uint8_t> pixels) {
  if (!file_) return;
  SwapRedAndBlue(row_.data(), pixels.data(), pixels.size() / kPixelSize);
  failed_ |= std::fwrite(row_.data(), row_.size(), 1, file_) != 1;
}

bool PpmWriter::Finish() {
  if (file_) failed_ |= std::fclose(std::exchange(file_, nullptr)) != 0;
  if (failed_) std::perror(path_.c_str());
  return !failed_;
}

}  // namespace page_driver
