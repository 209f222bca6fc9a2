#include "page_driver/ppm_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace page_driver {
namespace {

constexpr size_t kPixelSize = headless::viewer::OffscreenSurface::kBytesPerPixel;

/// Most pages take a write or two.
constexpr size_t kBlockSize = size_t{1} << 20;

void SwapPixels(uint8_t* __restrict out, const uint8_t* __restrict in, size_t size) {
  for (; size > 0; size -= kPixelSize, in += kPixelSize, out += kPixelSize) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
  }
}

#if defined(__x86_64__)
/// Each half of the vector takes five pixels, and a byte that the next step writes again.
[[gnu::target("avx2"), gnu::always_inline]] inline void SwapTenPixels(uint8_t* __restrict out,
                                                                      const uint8_t* __restrict in) {
  constexpr size_t kHalf = sizeof(__m128i) / kPixelSize * kPixelSize;
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15,  //
                                         2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  __m256i pixels = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
  pixels = _mm256_inserti128_si256(pixels, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + kHalf)), 1);
  pixels = _mm256_shuffle_epi8(pixels, order);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(pixels));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kHalf), _mm256_extracti128_si256(pixels, 1));
}

[[gnu::target("avx2")]] void SwapRedAndBlueInVectors(uint8_t* __restrict out, const uint8_t* __restrict in,
                                                     size_t size) {
  constexpr size_t kStep = 10 * kPixelSize;
  if (size <= kStep + kPixelSize) return SwapPixels(out, in, size);
  size_t at = 0;
#pragma GCC unroll 4
  for (; size - at > kStep; at += kStep) SwapTenPixels(out + at, in + at);
  // The last step may cover pixels again, and leaves the very last one to be finished.
  SwapTenPixels(out + size - kStep - kPixelSize, in + size - kStep - kPixelSize);
  SwapPixels(out + size - kPixelSize, in + size - kPixelSize, kPixelSize);
}
#endif

/// The window's pixels are blue, green, red; the file's red, green, blue.
void SwapRedAndBlue(uint8_t* out, const uint8_t* in, size_t size) {
#if defined(__x86_64__)
  static const bool has_vectors = __builtin_cpu_supports("avx2");
  if (has_vectors) return SwapRedAndBlueInVectors(out, in, size);
#endif
  SwapPixels(out, in, size);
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
  if (block_size_ < std::max(kBlockSize, row_size)) {
    // Left undefined: every byte is written before it goes to the file.
    block_size_ = std::max(kBlockSize, row_size);
    block_.reset(static_cast<uint8_t*>(platform::AllocateMemory(block_size_)));
    if (!block_) {
      block_size_ = 0;
      errno = ENOMEM;
      return Fail();
    }
  }
  const int header = std::snprintf(reinterpret_cast<char*>(block_.get()), block_size_, "P6\n%d %d\n255\n",
                                   size.width, size.height);
  filled_ = static_cast<size_t>(header);
}

void PpmWriter::AddRow(std::span<const uint8_t> pixels) {
  if (!file_ || failed_) return;
  if (block_size_ - filled_ < pixels.size()) Flush();
  SwapRedAndBlue(block_.get() + filled_, pixels.data(), pixels.size());
  filled_ += pixels.size();
}

void PpmWriter::Flush() {
  if (filled_ > 0 && std::fwrite(block_.get(), filled_, 1, file_) != 1) Fail();
  filled_ = 0;
}

/// A rename over an existing file makes some file systems write the new one out before it returns, which
/// costs more than drawing a page; a rename to a free name does not.
bool PpmWriter::Replace() const {
  // unlink, unlike remove, leaves a folder of that name alone.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return false;
  return std::rename(PartialPath().c_str(), path_.c_str()) == 0;
}

void PpmWriter::Fail() {
  if (!failed_) std::fprintf(stderr, "%s: %s\n", path_.c_str(), std::strerror(errno));
  failed_ = true;
}

bool PpmWriter::Finish() {
  if (file_) {
    Flush();
    if (std::fclose(std::exchange(file_, nullptr)) != 0) Fail();
    if (!failed_ && !Replace()) Fail();
    if (failed_) std::remove(PartialPath().c_str());
  }
  return !failed_;
}

}  // namespace page_driver
