#include "data_io/filters/predictor_stream.h"

#include <bit>
#include <cstdlib>
#include <utility>

#include "runtime/errors.h"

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

int64_t BytesOfPixels(const PredictorParams& params, int64_t count) {
  return (count * params.colors * params.bits_per_component + 7) / 8;
}

size_t CheckedRowBytes(AppContext& ctx, const PredictorParams& params) {
  Require(ctx, IsKnown(params) && BytesOfPixels(params, params.columns) <= INT32_MAX / 8);
  return BytesOfPixels(params, params.columns);
}

int PaethChoice(int left, int above, int above_left) {
  const int from_left = std::abs(above - above_left);
  const int from_above = std::abs(left - above_left);
  const int from_above_left = std::abs(left + above - 2 * above_left);
  const int other = from_above <= from_above_left ? above : above_left;
  return from_left <= std::min(from_above, from_above_left) ? left : other;
}

/// Adds `predict(left, above, above_left)` to each byte. Going one byte lane at a time keeps the neighbours
/// on the left in registers.
template <class Predict>
void AddPrediction(std::span<uint8_t> row, const uint8_t* previous_row, size_t pixel_bytes, Predict predict) {
  for (size_t lane = 0; lane < pixel_bytes; ++lane) {
    uint8_t left = 0;
    uint8_t above_left = 0;
    for (size_t i = lane; i < row.size(); i += pixel_bytes) {
      const uint8_t above = previous_row[i];
      row[i] = left = static_cast<uint8_t>(row[i] + predict(left, above, above_left));
      above_left = above;
    }
  }
}

void UndoFilter(PngFilter filter, std::span<uint8_t> row, const uint8_t* previous_row, size_t pixel_bytes) {
  switch (filter) {
    case PngFilter::None: return;
    case PngFilter::Sub:
      return AddPrediction(row, previous_row, pixel_bytes, [](int left, int, int) { return left; });
    case PngFilter::Up:
      for (size_t i = 0; i < row.size(); ++i) row[i] += previous_row[i];
      return;
    case PngFilter::Average:
      return AddPrediction(row, previous_row, pixel_bytes,
                           [](int left, int above, int) { return (left + above) / 2; });
    case PngFilter::Paeth: return AddPrediction(row, previous_row, pixel_bytes, PaethChoice);
  }
}

void UndoWideDifferences(std::span<uint8_t> row, size_t pixel_bytes) {
  const auto sample_at = [&](size_t i) { return row[i] << 8 | row[i + 1]; };
  for (size_t i = pixel_bytes; i < row.size(); i += 2) {
    const int sum = sample_at(i) + sample_at(i - pixel_bytes);
    row[i] = static_cast<uint8_t>(sum >> 8);
    row[i + 1] = static_cast<uint8_t>(sum);
  }
}

}  // namespace

PredictorDataBlockStream::PredictorDataBlockStream(const StreamRef& source, const PredictorParams& params)
    : FilteredDataBlockStream(source),
      params_(params),
      row_bytes_(CheckedRowBytes(Context(), params)),
      pixel_bytes_(BytesOfPixels(params, 1)),
      rows_(Context(), 2 * row_bytes_),
      row_(rows_.data()),
      previous_row_(row_ + row_bytes_) {
  ResetDecoder();
}

void PredictorDataBlockStream::ResetDecoder() {
  std::ranges::fill(rows_, 0);
  undelivered_ = {};
}

ByteSpan PredictorDataBlockStream::DecodePngRow() {
  const int tag = Input().NextByte();
  if (tag == FilterInput::kEnd) return {};
  const auto filter = static_cast<PngFilter>(tag);
  Require(Context(), filter <= PngFilter::Paeth);

  std::swap(row_, previous_row_);
  const std::span row(row_, Input().CopyTo({row_, row_bytes_}));
  UndoFilter(filter, row, previous_row_, pixel_bytes_);
  return row;
}

ByteSpan PredictorDataBlockStream::DecodeTiffRow() {
  std::span row(row_, Input().CopyTo({row_, row_bytes_}));
  if (params_.bits_per_component == kMaxBitsPerComponent) {
    row = row.first(row.size() - row.size() % 2);
    UndoWideDifferences(row, pixel_bytes_);
  } else if (params_.bits_per_component == 8) {
    UndoFilter(PngFilter::Sub, row, previous_row_, pixel_bytes_);
  } else if (!row.empty()) {
    ThrowError(Context(), RuntimeCode::Unsupported);
  }
  return row;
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
    const size_t count = std::min(undelivered_.size(), output.size() - written);
    std::copy_n(undelivered_.data(), count, output.data() + written);
    undelivered_ = undelivered_.subspan(count);
    written += count;
  }
  return written;
}

}  // namespace qv::data_io
