#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "color/color_converter.h"
#include "color/icc_header.h"
#include "runtime/transient_heap.h"

namespace qv::color {

/// The base of byte converters whose colours are dear to work out. Images repeat their colours, so it
/// remembers recent ones: every value of a single component, and a few hundred colours of up to four.
class CachingConverter : public ByteConverter {
 public:
  void ConvertColor(uint8_t* dst, const uint8_t* src) final { ConvertThroughCache(dst, src, 1); }
  void ConvertSpan(uint8_t* dst, const uint8_t* src, size_t pixel_count) override {
    ConvertThroughCache(dst, src, pixel_count);
  }

 protected:
  /// The cache lives in `heap`. The target is an ICC space.
  CachingConverter(TransientHeap& heap, size_t source_count, size_t target_count);

  /// Works out a colour that is not remembered. It may be outside 0..1.0.
  virtual std::array<Fixed16_16, kMaxICCChannels> Compute(const uint8_t* color) = 0;

 private:
  using Bytes = std::array<uint8_t, kMaxICCChannels>;

  struct Entry {
    uint32_t key;  ///< The whole source colour, so a hit is exact.
    Bytes result;
  };

  Bytes ComputeBytes(const uint8_t* color);
  void ConvertThroughCache(uint8_t* dst, const uint8_t* src, size_t pixel_count);
  template <size_t kSourceCount>
  void LookUp(uint8_t* dst, const uint8_t* src, size_t pixel_count);

  std::span<Entry> entries_;
};

}  // namespace qv::color
