/*
 * Evaluates a function by interpolating in a grid of samples, which is read and converted to
 * fractions once. Construction keeps a fixed order: the outputs come first because their count is
 * the stride of the first axis, the axes then give the number of samples, and the samples are read
 * last. An evaluation finds the lower corner of the grid cell, notes the inputs that fall between
 * grid lines and interpolates along those alone.
 */
#include "pdf/content/type0_function.h"

#include "data_io/bit_cursor.h"
#include "pdf/store/stream_data.h"

namespace qv::pdf::content {
namespace {

/// The last grid index has to fit a 16.16 number.
constexpr int32_t kMaxAxisSize = 32768;
constexpr size_t kMaxInputs = 31;
constexpr int32_t kFractionBits = Fixed16_16::kFractionBits;
constexpr std::array kSampleDepths = {1, 2, 4, 8, 12, 16, 24, 32};
constexpr Interval kUnitInterval = {0_fx, 1_fx};

/// Repeats the bits of a narrow sample to fill a fraction, and cuts a wide one.
Fixed16_16 SampleToFraction(uint32_t sample, int32_t bits) {
  // One bit gives exactly 0 or 1, while the other depths reach at most 0xFFFF, just below 1.
  if (bits == 1) return sample ? 1_fx : 0_fx;
  if (bits >= kFractionBits)
    return Fixed16_16::FromRaw(static_cast<int32_t>(sample >> (bits - kFractionBits)));
  uint32_t fraction = sample << (kFractionBits - bits);
  // The filled part doubles in each round: the 4-bit sample 0xA starts as 0xA000 and becomes
  // 0xAA00, then 0xAAAA.
  for (int32_t filled = bits; filled < kFractionBits; filled *= 2) fraction |= fraction >> filled;
  return Fixed16_16::FromRaw(static_cast<int32_t>(fraction));
}

}  // namespace

Type0Function::Type0Function(AppContext& ctx, const store::Dictionary& stream)
    : ctx_(ctx), axes_(ctx), outputs_(ctx), samples_(ctx), straddles_(ctx) {
  ReadOutputs(ctx, stream);
  ReadSamples(ctx, stream, ReadAxes(ctx, stream));
  straddles_.Resize(input_count_);
}

void Type0Function::ReadOutputs(AppContext& ctx, const store::Dictionary& stream) {
  const Intervals range = ReadRange(ctx, stream);
  output_count_ = range.size();
  Require(ctx, output_count_ > 0);
  const Optional<store::Array> given = stream.GetOptionalArray("Decode");
  const Intervals decode = given ? ReadIntervals(ctx, *given, output_count_) : range;

  outputs_.Resize(output_count_);
  for (size_t i = 0; i < output_count_; ++i) {
    const bool suits_bytes = given || (range[i].from >= 0_fx && range[i].to <= 1_fx);
    outputs_[i] = {range[i], decode[i], suits_bytes ? decode[i] : kUnitInterval};
  }
}

uint32_t Type0Function::ReadAxes(AppContext& ctx, const store::Dictionary& stream) {
  const Intervals domain = ReadDomain(ctx, stream);
  input_count_ = domain.size();
  // The shifted product bounds the samples that one evaluation reads: 3 outputs and 4 inputs give
  // at most 48.
  Require(ctx, input_count_ > 0 && input_count_ <= kMaxInputs &&
                   (uint64_t{output_count_} << input_count_) <= UINT32_MAX);
  const store::Array sizes = stream.GetArray("Size");
  const Optional<store::Array> given = stream.GetOptionalArray("Encode");
  const Intervals encode = given ? ReadIntervals(ctx, *given, input_count_) : Intervals(ctx);

  axes_.Resize(input_count_);
  auto stride = static_cast<uint32_t>(output_count_);
  for (size_t i = 0; i < input_count_; ++i) {
    const int32_t size = sizes.GetInteger(i);
    Require(ctx, size >= 1 && size <= kMaxAxisSize);
    // With 3 outputs and sizes of 4 and 5 the strides are 3 and 12, and the count returned is 60.
    axes_[i] = {domain[i], given ? encode[i] : Interval{0_fx, Fixed16_16::FromInt(size - 1)}, size - 1,
                stride};
    stride = CheckedMul(ctx, stride, size, RuntimeCode::Malformed);
  }
  return stride;
}

void Type0Function::ReadSamples(AppContext& ctx, const store::Dictionary& stream, uint32_t count) {
  const int32_t bits = stream.GetInteger("BitsPerSample");
  // The size of the whole table in bits has to fit 32 bits, which is checked before memory is
  // taken for it.
  Require(ctx, std::ranges::count(kSampleDepths, bits) > 0 && uint64_t{count} * bits <= UINT32_MAX);
  samples_.Resize(count);
  data_io::BufferedDataBlockStream data(ctx, data_io::OpenStreamData(stream));
  data_io::BitCursor cursor(data);
  for (Fixed16_16& sample : samples_) sample = SampleToFraction(cursor.ReadBits(bits), bits);
}

Fixed16_16 Type0Function::Axis::EncodeInput(Fixed16_16 x) const {
  // The second clamp is needed because an Encode array may lead beyond the grid, and Evaluate
  // indexes the samples without a further check.
  return std::clamp(domain.MapTo(encode, domain.Clip(x)), 0_fx, Fixed16_16::FromInt(last_index));
}

void Type0Function::Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs,
                             Binding binding) {
  size_t corner = 0;
  size_t straddle_count = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const Fixed16_16 position = axes_[i].EncodeInput(inputs[i]);
    // A position of 2.25 on an axis of stride 3 adds 6 to the corner and leaves a straddle of
    // 0.25.
    corner += position.Floor() * axes_[i].stride;
    // An input on a grid line needs no neighbour, and on the last line it has none.
    if (position.Fraction() != 0_fx) straddles_[straddle_count++] = {axes_[i].stride, position.Fraction()};
  }
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Output& output = outputs_[i];
    const Fixed16_16 sample = Interpolate(corner + i, straddles_.Span().first(straddle_count));
    outputs[i] =
        output.range.Clip((binding == Binding::Byte ? output.byte_decode : output.decode).At(sample));
  }
  // This has to stay last: an evaluation that ran during the yield would overwrite the shared
  // straddles_.
  pacer_.Step(ctx_, outputs.size() << straddle_count);
}

Fixed16_16 Type0Function::Interpolate(size_t corner, std::span<const Straddle> straddles) const {
  if (straddles.empty()) return samples_[corner];
  const Straddle& last = straddles.back();
  const std::span<const Straddle> earlier = straddles.first(straddles.size() - 1);
  // Blends the two halves of the cell along the last straddled axis, each found from the earlier
  // ones. The upper neighbour exists, since a position with a fraction lies below the last index.
  return Interval{Interpolate(corner, earlier), Interpolate(corner + last.stride, earlier)}.At(last.fraction);
}

}  // namespace qv::pdf::content
