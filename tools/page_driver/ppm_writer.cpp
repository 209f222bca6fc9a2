#include "page_driver/ppm_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/vectorize.h"

namespace page_driver {
namespace {

constexpr size_t kPixelSize = headless::viewer::OffscreenSurface::kBytesPerPixel;

/// Most pages take a write or two.
constexpr size_t kBlockSize = size_t{1} << 20;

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

PpmWriter::~PpmWriter() {
  if (!file_) return;
  std::fclose(file_);
  std::remove(PartialPath().c_str());
}

void PpmWriter::Start(std::string path) {
  path_ = std::move(path);
  failed_ = false;
}

void PpmWriter::Begin(headless::viewer::ViewSize size) {
  if (path_.empty()) return;
  file_ = std::fopen(PartialPath().c_str(), "wb");
  if (!file_) return Fail();
  // The blocks go to the file as they are.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  const size_t row_size = static_cast<size_t>(size.width) * kPixelSize;
  if (block_.size() < row_size || block_.empty()) block_.resize(std::max(kBlockSize, row_size));
  const int header = std::snprintf(reinterpret_cast<char*>(block_.data()), block_.size(), "P6\n%d %d\n255\n",
                                   size.width, size.height);
  filled_ = static_cast<size_t>(header);
}

void PpmWriter::AddRow(std::span<const uint8_t> pixels) {
  if (!file_ || failed_) return;
  if (block_.size() - filled_ < pixels.size()) Flush();
  SwapRedAndBlue(block_.data() + filled_, pixels.data(), pixels.size());
  filled_ += pixels.size();
}

void PpmWriter::Flush() {
  if (filled_ > 0 && std::fwrite(block_.data(), filled_, 1, file_) != 1) Fail();
  filled_ = 0;
}

void PpmWriter::Fail() {
  if (!failed_) std::fprintf(stderr, "%s: %s\n", path_.c_str(), std::strerror(errno));
  failed_ = true;
}

bool PpmWriter::Finish() {
  if (file_) {
    Flush();
    if (std::fclose(std::exchange(file_, nullptr)) != 0) Fail();
    if (!failed_ && std::rename(PartialPath().c_str(), path_.c_str()) != 0) Fail();
    if (failed_) std::remove(PartialPath().c_str());
  }
  return !failed_;
}

}  // namespace page_driver
