#include "im/pixel_producers.h"

#include <algorithm>
#include <cstring>

#include "im/lergb_rows.h"
#include "im/pixel_arithmetic.h"
#include "runtime/vectorize.h"

namespace qv::im {
namespace {

/// One channel of a plane along a run. A plane with too few channels repeats its last.
struct PixelPlane {
  // For channel 2 of an LERGB plane the step of -1 leads two bytes below channel 0, to blue. A
  // replicated plane stores one channel, so min(2, 0) keeps every channel on its single byte.
  PixelPlane(const PlaneDescriptor& plane, int32_t channel, PixelRun run)
      : samples(plane.At(run.x0, run.y) +
                plane.layout.step * std::min(channel, plane.layout.StoredChannels() - 1)),
        stride(plane.layout.pixel_stride) {}

  // With a stride of 0 every index reads the same byte, which is how constant planes pass through
  // the same loops.
  uint8_t& operator[](ptrdiff_t i) const { return samples[i * stride]; }

  uint8_t* samples;
  ptrdiff_t stride;
};

template <auto Formula, typename... Operands>
void ApplyToChannel(PixelPlane out, ptrdiff_t count, Operands... operands) {
  for (ptrdiff_t i = 0; i < count; ++i) out[i] = Formula(operands[i]...);
}

/// Sets every sample of `out` along the run to Formula(the operands' samples), whatever the layouts.
template <auto Formula, typename... Operands>
void Apply(const PlaneDescriptor& out, PixelRun run, const Operands&... operands) {
  // The output decides the channel count; further channels of an operand are not read.
  for (int32_t channel = 0; channel < out.layout.StoredChannels(); ++channel) {
    ApplyToChannel<Formula>(PixelPlane(out, channel, run), run.Length(),
                            PixelPlane(operands, channel, run)...);
  }
}

/// Where the opacity is the shape's own plane, a second pass would blend a result with itself.
bool HasOwnOpacity(const PlaneSet& out) { return out.opacity && out.opacity != out.shape; }

constexpr uint8_t Identity(uint8_t sample) { return sample; }
constexpr uint8_t Xor(uint8_t a, uint8_t b) { return a ^ b; }

QV_VECTORIZED void ScaleMaskRow(uint8_t* out, ptrdiff_t count, const uint8_t* mask, uint8_t sample) {
  for (ptrdiff_t i = 0; i < count; ++i) out[i] = Mul(sample, mask[i]);
}

/// A constant under a mask, as for an uncoloured pattern, goes a vector at a time.
void MultiplyPlane(const PlaneDescriptor& out, PixelRun run, const PlaneDescriptor& source,
                   const PlaneDescriptor& mask) {
  // The row loop needs adjacent output bytes, a source that is constant along the row, and a
  // packed mask. The source may still differ from row to row, as its sample is fetched anew for
  // each run.
  if (out.layout.pixel_stride != 1 || source.layout.pixel_stride != 0 || !mask.layout.IsMask()) {
    return Apply<Mul>(out, run, source, mask);
  }
  for (int32_t channel = 0; channel < out.layout.StoredChannels(); ++channel) {
    ScaleMaskRow(PixelPlane(out, channel, run).samples, run.Length(), mask.At(run.x0, run.y),
                 PixelPlane(source, channel, run)[0]);
  }
}

void CompositeColor(const PlaneDescriptor& out, PixelRun run, const PlaneDescriptor& color,
                    const PlaneDescriptor& opacity, const PlaneDescriptor& backdrop) {
  const bool is_planar = color.layout.pixel_stride == 1 && color.layout.channels == kRGBChannels;
  // The row routine gets one step between colour planes, so the source must be planar with three
  // channels. Compositing with the backdrop's own descriptor as output takes the general path.
  if (&out == &backdrop || !out.layout.IsLERGB() || !backdrop.layout.IsLERGB() || !is_planar ||
      !opacity.layout.IsMask()) {
    return Apply<Over>(out, run, color, opacity, backdrop);
  }
  CompositeOverLERGBRow(out.LERGBPixelAt(run.x0, run.y), run.Length(), color.At(run.x0, run.y),
                        color.layout.step, opacity.At(run.x0, run.y), backdrop.LERGBPixelAt(run.x0, run.y));
}

void LerpColor(const PlaneDescriptor& out, PixelRun run, const PlaneDescriptor& from,
               const PlaneDescriptor& to, const PlaneDescriptor& weight) {
  if (!out.layout.IsLERGB() || !from.layout.IsLERGB() || !to.layout.IsLERGB() || !weight.layout.IsMask()) {
    return Apply<Lerp>(out, run, from, to, weight);
  }
  LerpLERGBRows(out.LERGBPixelAt(run.x0, run.y), run.Length(), from.LERGBPixelAt(run.x0, run.y),
                to.LERGBPixelAt(run.x0, run.y), weight.At(run.x0, run.y));
}

void CopyPlane(const PlaneDescriptor& out, PixelRun run, const PlaneDescriptor& source) {
  if (&out == &source) return;
  // The run must not be negative in length, since the cast would make it a huge byte count.
  const auto count = static_cast<size_t>(run.Length());
  const bool is_constant = source.layout.pixel_stride == 0;
  if (out.layout.IsLERGB() && source.layout.IsLERGB()) {
    std::memcpy(out.LERGBPixelAt(run.x0, run.y), source.LERGBPixelAt(run.x0, run.y), count * kRGBChannels);
  } else if (out.layout.IsLERGB() && is_constant) {
    FillLERGBRow(out.LERGBPixelAt(run.x0, run.y), run.Length(), DeviceColor::At(source, run.x0, run.y));
  } else if (out.layout.pixel_stride == 1 && is_constant) {
    // Planar or single-channel output: each channel's part of the row is contiguous and takes one
    // value.
    for (int32_t channel = 0; channel < out.layout.StoredChannels(); ++channel) {
      std::memset(PixelPlane(out, channel, run).samples, PixelPlane(source, channel, run)[0], count);
    }
  } else {
    Apply<Identity>(out, run, source);
  }
}

}  // namespace

// Colour is premultiplied, so it must shrink by the same factor as the opacity.
void Multiplier::Produce(const PlaneSet& out, PixelRun run) const {
  if (out.shape) MultiplyPlane(*out.shape, run, source.Shape(), mask.Shape());
  if (HasOwnOpacity(out)) MultiplyPlane(*out.opacity, run, source.Opacity(), mask.Shape());
  if (out.color) MultiplyPlane(*out.color, run, source.Color(), mask.Shape());
}

void Compositor::Produce(const PlaneSet& out, PixelRun run) const {
  if (out.shape) Apply<Union>(*out.shape, run, backdrop.Shape(), source.Shape());
  if (HasOwnOpacity(out)) Apply<Union>(*out.opacity, run, backdrop.Opacity(), source.Opacity());
  // The weight is the source's opacity, so a backdrop opacity already overwritten in place does no
  // harm.
  if (out.color) CompositeColor(*out.color, run, source.Color(), source.Opacity(), backdrop.Color());
}

void Masker::Produce(const PlaneSet& out, PixelRun run) const {
  if (out.shape) Apply<Lerp>(*out.shape, run, target.Shape(), composite.Shape(), mask.Shape());
  if (HasOwnOpacity(out))
    Apply<Lerp>(*out.opacity, run, target.Opacity(), composite.Opacity(), mask.Opacity());
  // Colour follows the mask's opacity, as the opacity plane does, which keeps it premultiplied.
  if (out.color) LerpColor(*out.color, run, target.Color(), composite.Color(), mask.Opacity());
}

void Clipper::Produce(const PlaneSet& out, PixelRun run) const {
  // With only a shape in this set, Opacity() falls back to it, so Masker weighs all three planes
  // by the clip's shape.
  const PlaneSet coverage{.shape = &clip.Shape()};
  Masker{coverage, target, masked}.Produce(out, run);
}

void PlaneCopier::Produce(const PlaneSet& out, PixelRun run) const {
  if (out.shape) CopyPlane(*out.shape, run, source.Shape());
  if (HasOwnOpacity(out)) CopyPlane(*out.opacity, run, source.Opacity());
  if (out.color) CopyPlane(*out.color, run, source.Color());
}

void EncoderXOR::Produce(const PlaneSet& out, PixelRun run) const {
  // XOR with 0 changes nothing, so a source without colour is skipped.
  if (out.color && &source.Color() != &kEmptyPlane) Apply<Xor>(*out.color, run, *out.color, source.Color());
}

}  // namespace qv::im
