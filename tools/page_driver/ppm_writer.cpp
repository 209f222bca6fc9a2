#include "page_driver/ppm_writer.h"

#include <cstring>

#include "runtime/vectorize.h"

namespace page_driver {
namespace {

constexpr size_t kPixelSize = headless::viewer::OffscreenSurface::kBytesPerPixel;

QV_VECTORIZED void SwapRedAndBlue(uint8_t* __restrict out, const uint8_t* __restrict in, size_t size) {
  // A vector holds five pixels, and a byte that the next step writes again.
  using Bytes [[gnu::vector_size(16)]] = uint8_t;
  constexpr size_t kStep = sizeof(Bytes) / kPixelSize * kPixelSize;
#pragma GCC unroll 4
  for (; size >= sizeof(Bytes); size -= kStep, in += kStep, out += kStep) {
    Bytes bytes;
    std::memcpy(&bytes, in, sizeof bytes);
    bytes = __builtin_shufflevector(bytes, bytes, 2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    std::memcpy(out, &bytes, sizeof bytes);
  }
  for (; size > 0; size -= kPixelSize, in += kPixelSize, out += kPixelSize) {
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
  SwapRedAndBlue(row_.data(), pixels.data(), pixels.size());
  failed_ |= std::fwrite(row_.data(), row_.size(), 1, file_) != 1;
}

bool PpmWriter::Finish() {
  if (file_) failed_ |= std::fclose(std::exchange(file_, nullptr)) != 0;
  if (failed_) std::perror(path_.c_str());
  return !failed_;
}

}  // namespace page_driver
