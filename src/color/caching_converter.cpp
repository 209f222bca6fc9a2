/*
 * Converts byte colours through a direct-mapped table: each colour has one possible entry, and a
 * newcomer replaces what is there. ConvertThroughCache turns the source count into a template
 * argument for LookUp, which calls ComputeBytes on a miss. Colours of more than four components do
 * not fit the key, so they get no table and are computed for each pixel. The constructor and
 * LookUp must share IndexBits, or an index could pass the table's end.
 */
#include "color/caching_converter.h"

#include <algorithm>
#include <cstring>

namespace qv::color {
namespace {

constexpr size_t kMaxCachedComponents = sizeof(uint32_t);

/// How many low bits of each component choose the entry: those differ between neighbouring colours.
constexpr size_t IndexBits(size_t component_count) { return component_count == 3 ? 3 : 8 / component_count; }

}  // namespace

CachingConverter::CachingConverter(TransientHeap& heap, size_t source_count, size_t target_count)
    : ByteConverter(source_count, target_count) {
  if (source_count > kMaxCachedComponents) return;
  entries_ = heap.NewArray(size_t{1} << IndexBits(source_count) * source_count, Entry{});
  // An empty entry holds a key that belongs elsewhere, and 0 belongs in the first.
  entries_[0].key = 1;
}

CachingConverter::Bytes CachingConverter::ComputeBytes(const uint8_t* color) {
  Bytes bytes;
  std::ranges::transform(Compute(color), bytes.begin(),
                         [](Fixed16_16 value) { return im::ByteFromFixed(im::ClampToUnit(value)); });
  return bytes;
}

template <size_t kSourceCount>
void CachingConverter::LookUp(uint8_t* dst, const uint8_t* src, size_t pixel_count) {
  constexpr size_t kBits = IndexBits(kSourceCount);
  const size_t target_count = TargetCount();
  Entry* const entries = entries_.data();
  for (const uint8_t* end = src + pixel_count * kSourceCount; src != end;
       src += kSourceCount, dst += target_count) {
    uint32_t key = 0;
    uint32_t index = 0;
    for (size_t i = 0; i < kSourceCount; ++i) {
      key |= uint32_t{src[i]} << 8 * i;
      // For three components (10, 20, 30) the low three bits are 2, 4 and 6, so the index is 2 + 4
      // * 8 + 6 * 64 = 418 of 512.
      index |= (src[i] & ((1u << kBits) - 1)) << kBits * i;
    }
    Entry& entry = entries[index];
    if (entry.key != key) [[unlikely]] {
      // The result is complete before the entry is assigned, so a Compute that raises leaves the
      // old key and result paired.
      entry = {key, ComputeBytes(src)};
    }
    if (target_count == 3) [[likely]] {
      std::memcpy(dst, entry.result.data(), 3);
    } else {
      std::memcpy(dst, entry.result.data(), target_count);
    }
  }
}

void CachingConverter::ConvertThroughCache(uint8_t* dst, const uint8_t* src, size_t pixel_count) {
  switch (SourceCount()) {
    case 1: return LookUp<1>(dst, src, pixel_count);
    case 2: return LookUp<2>(dst, src, pixel_count);
    case 3: return LookUp<3>(dst, src, pixel_count);
    case 4: return LookUp<4>(dst, src, pixel_count);
    default:
      for (size_t x = 0; x < pixel_count; ++x) {
        std::memcpy(dst + x * TargetCount(), ComputeBytes(src + x * SourceCount()).data(), TargetCount());
      }
  }
}

}  // namespace qv::color
