/*
 * Builds palette spaces and converts their indices. A maker checks the highest index, trims the
 * table to exactly the bytes that the palette needs and stores it in the space; a converter then
 * looks up one entry at a time and passes its components to the base space's converter.
 */
#include "pdf/pdfcolor/indexed_color_space.h"

#include <algorithm>

#include "data_io/buffered_stream.h"
#include "pdf/pdfcolor/derived_color_space.h"
#include "pdf/store/stream_data.h"

namespace qv::pdf::pdfcolor {
namespace {

constexpr int32_t kMaxHival = 255;

class IndexedColorSpace final : public DerivedColorSpace {
 public:
  IndexedColorSpace(AppContext& ctx, const color::ColorSpaceRef& base, std::span<const uint8_t> lookup)
      : DerivedColorSpace(ctx, 1, base), lookup_(ctx, lookup) {}

  bool IsIndexed() const override { return true; }
  color::FixedConverter& MakeFixedConverter(color::ICCColorSpace& target, RenderingIntent intent) override;

  /// Writes the components of the base space that an index stands for.
  void LookUp(std::span<Fixed16_16> components, Fixed16_16 index) const {
    // The highest index is not stored but follows from the table's size, so the table must hold
    // whole entries and nothing more. With 12 bytes and 3 components it is 3, and index 2 starts
    // at byte 6.
    const size_t hival = lookup_.size() / components.size() - 1;
    // The cast turns a negative index into a huge unsigned one, so a single min sends both sides
    // to the last entry: -1 becomes 4294967295, then 3 in a palette of four.
    const size_t first = components.size() * std::min<size_t>(static_cast<uint32_t>(index.Floor()), hival);
    for (size_t i = 0; i < components.size(); ++i)
      components[i] = Base().Range(i).FromByte(lookup_[first + i]);
  }

 private:
  MemoryBuffer<uint8_t> lookup_;
};

/// Converts entries as they are asked for, since a fill needs only one of them.
class IndexedColorConverter final : public color::FixedConverter {
 public:
  IndexedColorConverter(TransientHeap& heap, const IndexedColorSpace& space, color::FixedConverter& base)
      : ColorConverter(1, base.TargetCount()),
        space_(&space),
        base_(base),
        entry_(heap.NewArray<Fixed16_16>(base.SourceCount())) {}

  void ConvertColor(Fixed16_16* dst, const Fixed16_16* src) override {
    space_->LookUp(entry_, *src);
    base_.ConvertColor(dst, entry_.data());
  }

 private:
  // Keeps the space, and with it the table, alive for as long as the converter is.
  SharedRef<const IndexedColorSpace> space_;
  color::FixedConverter& base_;
  std::span<Fixed16_16> entry_;
};

color::FixedConverter& IndexedColorSpace::MakeFixedConverter(color::ICCColorSpace& target,
                                                             RenderingIntent intent) {
  TransientHeap& heap = Context().Arena();
  return *heap.New<IndexedColorConverter>(heap, *this, Base().MakeFixedConverter(target, intent));
}

size_t LookupSize(AppContext& ctx, const color::ColorSpace& base, int32_t hival) {
  // The range is checked before 1 is added, so the sum cannot overflow. A hival of 255 over 4
  // components needs 1024 bytes.
  Require(ctx, hival >= 0 && hival <= kMaxHival);
  return static_cast<size_t>(hival + 1) * base.ComponentCount();
}

}  // namespace

color::ColorSpaceRef MakeIndexedColorSpaceFromString(AppContext& ctx, const color::ColorSpaceRef& base,
                                                     int32_t hival, std::span<const uint8_t> lookup) {
  const size_t size = LookupSize(ctx, *base, hival);
  Require(ctx, lookup.size() >= size);
  // Surplus bytes are cut off, or LookUp would derive too high a last index from them.
  return New<IndexedColorSpace>(ctx, base, lookup.first(size));
}

color::ColorSpaceRef MakeIndexedColorSpaceFromStream(AppContext& ctx, const color::ColorSpaceRef& base,
                                                     int32_t hival, const store::Object& lookup) {
  const size_t size = LookupSize(ctx, *base, hival);
  data_io::BufferedDataBlockStream stream(ctx, data_io::OpenStreamData(lookup));
  return New<IndexedColorSpace>(ctx, base, stream.ReadExact(size));
}

}  // namespace qv::pdf::pdfcolor
