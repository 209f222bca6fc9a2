/*
 * Turns packed samples into bytes, and bytes into opacities or decoded values, a row for each
 * call. What depends on the image, such as the unpacking function and the tables, is settled when
 * a pipe is made, so that the loops over a row do little more than look up and store. Each pipe
 * overwrites its one row buffer on every call.
 */
#include "pdf/render/image_sample_pipes.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace qv::pdf::render {
namespace {

enum class Unpacking { Scaled, Inverted, Raw };

/// The samples that each byte holds.
template <int kBits, Unpacking kUnpacking>
constexpr auto kUnpackTable = [] {
  constexpr int kMax = (1 << kBits) - 1;
  std::array<std::array<uint8_t, CHAR_BIT / kBits>, UINT8_MAX + 1> table{};
  for (int byte = 0; byte <= UINT8_MAX; ++byte) {
    int shift = CHAR_BIT;
    for (uint8_t& sample : table[byte]) {
      shift -= kBits;
      // The first sample comes from the highest bits. For 2 bits, the byte 0x1B holds 0, 1, 2 and
      // 3: raw keeps these, scaled gives 0, 85, 170 and 255, and inverted gives 255, 170, 85 and
      // 0.
      const int raw = (kUnpacking == Unpacking::Inverted ? ~byte : byte) >> shift & kMax;
      sample = static_cast<uint8_t>(kUnpacking == Unpacking::Raw ? raw : raw * UINT8_MAX / kMax);
    }
  }
  return table;
}();

/// Unpacks the last byte whole, into the row's slack.
template <int kBits, Unpacking kUnpacking>
void UnpackNarrow(std::span<uint8_t> samples, const uint8_t* packed) {
  // Ten samples of 1 bit take two bytes and write 16, six beyond the row. It is never more than
  // seven, which the slack of eight covers.
  constexpr size_t kPerByte = CHAR_BIT / kBits;
  for (size_t i = 0; i < samples.size(); i += kPerByte) {
    std::memcpy(samples.data() + i, kUnpackTable<kBits, kUnpacking>[*packed++].data(), kPerByte);
  }
}

template <Unpacking kUnpacking>
void UnpackWide(std::span<uint8_t> samples, const uint8_t* packed) {
  for (size_t i = 0; i < samples.size(); ++i) {
    // The high byte comes first and the low one is dropped: 0x12FF gives 0x12, or 0xED if
    // inverted.
    samples[i] = kUnpacking == Unpacking::Inverted ? UINT8_MAX - packed[2 * i] : packed[2 * i];
  }
}

template <Unpacking kUnpacking>
auto UnpackerFor(AppContext& ctx, int32_t bits) {
  switch (bits) {
    case 1: return UnpackNarrow<1, kUnpacking>;
    case 2: return UnpackNarrow<2, kUnpacking>;
    case 4: return UnpackNarrow<4, kUnpacking>;
    case 16: return UnpackWide<kUnpacking>;
    // 8 bits end here too, as samples that are bytes already get no unpacker.
    default: ThrowError(ctx, RuntimeCode::Malformed);
  }
}

auto ChooseUnpacker(AppContext& ctx, const ImageAttributes& image) {
  if (image.IsRaw()) return UnpackerFor<Unpacking::Raw>(ctx, image.bits_per_component);
  if (image.IsInverted()) return UnpackerFor<Unpacking::Inverted>(ctx, image.bits_per_component);
  return UnpackerFor<Unpacking::Scaled>(ctx, image.bits_per_component);
}

}  // namespace

DecoderImagePipe::DecoderImagePipe(AppContext& ctx, ImagePipe& source, const ImageAttributes& image)
    : BufferedImagePipe(ctx, source, source.Bounds(), image.components),
      unpack_(ChooseUnpacker(ctx, image)) {}

const uint8_t* DecoderImagePipe::NextRow() {
  unpack_(row_, source_.NextRow());
  return row_.data();
}

const uint8_t* ColorKeyMaskImagePipe::NextRow() {
  const std::span<const ColorKeyRange> ranges = ranges_;
  const uint8_t* sample = source_.NextRow();
  for (uint8_t& opacity : row_) {
    bool is_keyed = true;
    for (const ColorKeyRange& range : ranges) {
      // Both ends of a range count as keyed. The loop goes on after a component that fails,
      // because `sample` must pass all of them to reach the next pixel.
      is_keyed &= *sample >= range.min && *sample <= range.max;
      ++sample;
    }
    opacity = is_keyed ? 0 : UINT8_MAX;
  }
  return row_.data();
}

DecodeArrayImagePipe::DecodeArrayImagePipe(AppContext& ctx, ImagePipe& source, const ImageAttributes& image)
    : BufferedImagePipe(ctx, source, source.Bounds(), image.components) {
  // `decode` must not be empty here. If all its entries equal the first, the table of component 0
  // serves for every sample.
  const bool are_alike = std::ranges::count(image.decode, image.decode.front()) == image.components;
  tables_ = ctx.Arena().NewArray<Table>(are_alike ? 1 : image.components);
  for (size_t component = 0; component < tables_.size(); ++component) {
    for (int32_t sample = 0; sample <= image.MaxUnpackedSample(); ++sample) {
      tables_[component][sample] = image.DecodeSample(component, sample);
    }
  }
}

const uint8_t* DecodeArrayImagePipe::NextRow() {
  const uint8_t* samples = source_.NextRow();
  const std::span<uint8_t> row = row_;
  const std::span<const Table> tables = tables_;
  for (size_t first = 0; first < tables.size(); ++first) {
    // Three tables make three passes, over bytes 0, 3, 6, then 1, 4, 7, and so on. A single table
    // makes one pass over the whole row.
    for (size_t i = first; i < row.size(); i += tables.size()) row[i] = tables[first][samples[i]];
  }
  return row.data();
}

}  // namespace qv::pdf::render
