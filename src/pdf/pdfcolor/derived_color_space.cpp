/*
 * Turns byte colours into target colours by widening each byte to 16.16 and running the space's
 * own fixed converter on the result, behind a cache of colours already worked out.
 */
#include "pdf/pdfcolor/derived_color_space.h"

#include "color/caching_converter.h"

namespace qv::pdf::pdfcolor {
namespace {

class WideningConverter final : public color::CachingConverter {
 public:
  WideningConverter(TransientHeap& heap, color::FixedConverter& converter, bool indexed)
      : CachingConverter(heap, converter.SourceCount(), converter.TargetCount()),
        converter_(converter),
        components_(heap.NewArray<Fixed16_16>(converter.SourceCount())),
        indexed_(indexed) {}

 private:
  std::array<Fixed16_16, color::kMaxICCChannels> Compute(const uint8_t* color) override {
    for (size_t i = 0; i < components_.size(); ++i) {
      // An index stays a whole number, byte 7 becoming 7.0, since the palette look-up takes its
      // floor; scaled to a fraction like a tint, nearly every index would land on entry 0.
      components_[i] = indexed_ ? Fixed16_16::FromInt(color[i]) : im::FixedFromByte(color[i]);
    }
    std::array<Fixed16_16, color::kMaxICCChannels> result;
    converter_.ConvertColor(result.data(), components_.data());
    return result;
  }

  color::FixedConverter& converter_;
  std::span<Fixed16_16> components_;
  bool indexed_;
};

}  // namespace

color::ByteConverter& DerivedColorSpace::MakeByteConverter(color::ICCColorSpace& target,
                                                           RenderingIntent intent) {
  TransientHeap& heap = Context().Arena();
  // Both converters are made in the arena, so neither may be used once the enclosing frame has
  // ended.
  return *heap.New<WideningConverter>(heap, MakeFixedConverter(target, intent), IsIndexed());
}

}  // namespace qv::pdf::pdfcolor
