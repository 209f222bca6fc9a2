/*
 * Turns rows of differences back into the samples they were taken from. Decode gets one row at a
 * time from DecodePngRow or DecodeTiffRow and hands it out over as many calls as it takes; an
 * empty row ends the stream. All rows live in one buffer that undelivered_ points into, so a row
 * has to be used up before the next is decoded.
 */
#include "data_io/filters/predictor_stream.h"

#include <bit>
#include <cstring>
#include <utility>

#include "runtime/errors.h"
#include "runtime/vectorize.h"

namespace qv::data_io {
namespace {

constexpr int32_t kTiffPredictor = 2;
constexpr int32_t kFirstPngPredictor = 10;
constexpr int32_t kLastPngPredictor = 15;
constexpr int32_t kMaxColors = 4;
constexpr int32_t kMaxBitsPerComponent = 16;

enum class PngFilter { None, Sub, Up, Average, Paeth };

bool IsKnown(const PredictorParams& params) {
  const bool is_png = params.predictor >= kFirstPngPredictor && params.predictor <= kLastPngPredictor;
  return (is_png || params.predictor == kTiffPredictor) && params.columns >= 1 && params.colors >= 1 &&
         params.colors <= kMaxColors && params.bits_per_component <= kMaxBitsPerComponent &&
         params.bits_per_component >= 1 && std::has_single_bit<uint32_t>(params.bits_per_component);
}

// Rounds up to whole bytes, so a pixel of a single 1-bit colour takes (1 + 7) / 8 = 1 byte.
int64_t BytesOfPixels(const PredictorParams& params, int64_t count) {
  return (count * params.colors * params.bits_per_component + 7) / 8;
}

size_t CheckedRowBytes(AppContext& ctx, const PredictorParams& params) {
  Require(ctx, IsKnown(params) && BytesOfPixels(params, params.columns) <= INT32_MAX / 8);
  return BytesOfPixels(params, params.columns);
}

/// The bytes of a pixel, and as many more as fill a vector. Nothing depends on what those hold.
using Pixel [[gnu::vector_size(kMaxColors * kMaxBitsPerComponent / 8)]] = uint8_t;
using WidePixel [[gnu::vector_size(2 * sizeof(Pixel))]] = int16_t;

Pixel LoadPixel(const uint8_t* bytes) {
  Pixel pixel;
  std::memcpy(&pixel, bytes, sizeof pixel);
  return pixel;
}

// Sums reach 510 and Paeth differences go below zero, so both need 16-bit lanes.
WidePixel Widen(Pixel pixel) { return __builtin_convertvector(pixel, WidePixel); }
Pixel Narrow(WidePixel pixel) { return __builtin_convertvector(pixel, Pixel); }
WidePixel Abs(WidePixel value) { return value < 0 ? -value : value; }

Pixel Left(Pixel left, Pixel, Pixel) { return left; }
Pixel Above(Pixel, Pixel above, Pixel) { return above; }
Pixel Average(Pixel left, Pixel above, Pixel) { return Narrow((Widen(left) + Widen(above)) >> 1); }

// Picks the neighbour nearest to left + above - above_left; on a tie left wins, then above. With
// 10, 20 and 15 the estimate is 15, so above_left is taken.
Pixel PaethChoice(Pixel left, Pixel above, Pixel above_left) {
  const WidePixel down = Widen(above) - Widen(above_left);
  const WidePixel across = Widen(left) - Widen(above_left);
  const WidePixel from_left = Abs(down);
  const WidePixel from_above = Abs(across);
  const WidePixel from_above_left = Abs(down + across);
  const WidePixel other = from_above <= from_above_left ? Widen(above) : Widen(above_left);
  const WidePixel from_other = from_above < from_above_left ? from_above : from_above_left;
  return Narrow(from_left <= from_other ? Widen(left) : other);
}

/// Each is followed by room for a `Pixel`.
struct Rows {
  ByteSpan differences;
  const uint8_t* previous;
  uint8_t* decoded;
};

/// Adds `Predict(left, above, above_left)` to each pixel. What a step writes beyond its pixel, the next one
/// writes again.
template <auto Predict>
[[gnu::always_inline]] inline void AddPrediction(Rows rows, size_t pixel_bytes) {
  Pixel left = {};
  Pixel above_left = {};
  for (size_t i = 0; i < rows.differences.size(); i += pixel_bytes) {
    const Pixel above = LoadPixel(rows.previous + i);
    left = LoadPixel(rows.differences.data() + i) + Predict(left, above, above_left);
    std::memcpy(rows.decoded + i, &left, sizeof left);
    above_left = above;
  }
}

[[gnu::flatten]] QV_VECTORIZED void UndoFilter(PngFilter filter, Rows rows, size_t pixel_bytes) {
  switch (filter) {
    case PngFilter::None: std::memcpy(rows.decoded, rows.differences.data(), rows.differences.size()); return;
    case PngFilter::Sub: return AddPrediction<Left>(rows, pixel_bytes);
    // Up needs no left neighbour, so it steps a full vector whatever the pixel size. The others
    // step by the pixel, as each result feeds the next.
    case PngFilter::Up: return AddPrediction<Above>(rows, sizeof(Pixel));
    case PngFilter::Average: return AddPrediction<Average>(rows, pixel_bytes);
    case PngFilter::Paeth: return AddPrediction<PaethChoice>(rows, pixel_bytes);
  }
}

// Samples are big-endian and the carry has to cross their bytes: 0x01FF + 0x0001 gives 0x0200, not
// the 0x0100 of a bytewise sum. The row must have an even length.
void UndoWideDifferences(std::span<uint8_t> row, size_t pixel_bytes) {
  const auto sample_at = [&](size_t i) { return row[i] << 8 | row[i + 1]; };
  for (size_t i = pixel_bytes; i < row.size(); i += 2) {
    const int sum = sample_at(i) + sample_at(i - pixel_bytes);
    row[i] = static_cast<uint8_t>(sum >> 8);
    row[i + 1] = static_cast<uint8_t>(sum);
  }
}

}  // namespace

// Each third of the buffer is a row plus a Pixel of slack: 30-byte rows start at 0, 38 and 76 of
// 114 bytes. The members' declaration order matters, as the checked row size is used to allocate.
PredictorDataBlockStream::PredictorDataBlockStream(const StreamRef& source, const PredictorParams& params)
    : FilteredDataBlockStream(source),
      params_(params),
      row_bytes_(CheckedRowBytes(Context(), params)),
      pixel_bytes_(BytesOfPixels(params, 1)),
      rows_(Context(), 3 * (row_bytes_ + sizeof(Pixel))),
      differences_(rows_.data()),
      row_(differences_ + row_bytes_ + sizeof(Pixel)),
      previous_row_(row_ + row_bytes_ + sizeof(Pixel)) {
  ResetDecoder();
}

void PredictorDataBlockStream::ResetDecoder() {
  // The first row after a reset has to see zeros above it, whichever way the row pointers were
  // last swapped.
  std::ranges::fill(rows_, 0);
  undelivered_ = {};
}

std::span<uint8_t> PredictorDataBlockStream::ReadDifferences() {
  return {differences_, Input().CopyTo({differences_, row_bytes_})};
}

ByteSpan PredictorDataBlockStream::DecodePngRow() {
  const int tag = Input().NextByte();
  if (tag == FilterInput::kEnd) return {};
  const auto filter = static_cast<PngFilter>(tag);
  // Tags above 4 stop here, as UndoFilter has no case for them.
  Require(Context(), filter <= PngFilter::Paeth);

  // The row decoded last becomes the one above, and the older one is overwritten.
  std::swap(row_, previous_row_);
  const ByteSpan differences = ReadDifferences();
  UndoFilter(filter, {differences, previous_row_, row_}, pixel_bytes_);
  return {row_, differences.size()};
}

ByteSpan PredictorDataBlockStream::DecodeTiffRow() {
  std::span row = ReadDifferences();
  if (params_.bits_per_component == kMaxBitsPerComponent) {
    // Truncated data may end inside a sample, and that odd byte is dropped.
    row = row.first(row.size() - row.size() % 2);
    UndoWideDifferences(row, pixel_bytes_);
    return row;
  }
  // An empty row passes, so input that has ended finishes without an error.
  if (params_.bits_per_component != 8 && !row.empty()) ThrowError(Context(), RuntimeCode::Unsupported);
  UndoFilter(PngFilter::Sub, {row, previous_row_, row_}, pixel_bytes_);
  return {row_, row.size()};
}

size_t PredictorDataBlockStream::Decode(std::span<uint8_t> output) {
  size_t written = 0;
  while (written < output.size()) {
    if (undelivered_.empty()) {
      undelivered_ = params_.predictor == kTiffPredictor ? DecodeTiffRow() : DecodePngRow();
      if (undelivered_.empty()) {
        Finish();
        break;
      }
    }
    // With 30 bytes left in the row and room for 20, the other 10 wait for the next call.
    const size_t count = std::min(undelivered_.size(), output.size() - written);
    std::copy_n(undelivered_.data(), count, output.data() + written);
    undelivered_ = undelivered_.subspan(count);
    written += count;
  }
  return written;
}

}  // namespace qv::data_io
