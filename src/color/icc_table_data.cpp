#include "color/icc_table_data.h"

#include <algorithm>

#include "runtime/app_context.h"

namespace qv::color::color_detail {
namespace {

/// The upper half moves up by one, so that 0xFFFF is exactly 1.0.
Fixed16_16 DecodeEntry16(uint8_t high, uint8_t low) {
  return Fixed16_16::FromRaw((high << 8 | low) + (high >> 7));
}

}  // namespace

ICCTableData::ICCTableData(AppContext& ctx, size_t count) : ctx_(ctx), count_(count), values_(ctx, count) {}

ICCTableData::ICCTableData(const SharedRef<ProfileSource>& source, data_io::BufferedStream& stream,
                           size_t count, size_t entry_size)
    : ctx_(stream.Context()),
      count_(count),
      entry_size_(entry_size),
      position_(stream.Position()),
      values_(ctx_) {
  if (count <= kMaxEntriesReadAtOnce) {
    ReadEntries(stream);
    return;
  }
  deferred_in_ = source;
  // Reading the last byte finds a truncated profile now, while the caller can still do without it.
  stream.Advance(count * entry_size - 1);
  stream.ReadByte();
}

std::span<Fixed16_16> ICCTableData::Values() {
  if (deferred_in_) LoadDeferred();
  return values_.Span();
}

void ICCTableData::LoadDeferred() {
  const SharedRef<ProfileSource> source = deferred_in_;
  const SemaphoreLock lock(source->turn);
  if (!deferred_in_) return;  // Another fiber read the table while this one waited.
  data_io::BufferedDataStore stream(ctx_, source->store, position_);
  ReadEntries(stream);
  deferred_in_.Reset();
}

void ICCTableData::ReadEntries(data_io::BufferedStream& stream) {
  values_.Resize(count_);
  for (size_t done = 0; done < count_;) {
    if (done != 0) YieldIfAllowed(ctx_);
    const size_t batch = std::min(count_ - done, kMaxEntriesReadAtOnce);
    const uint8_t* bytes = stream.Take(batch * entry_size_).data();
    Fixed16_16* values = &values_[done];
    if (entry_size_ == 1) {
      std::transform(bytes, bytes + batch, values, DecodeEntry8);
    } else {
      for (size_t i = 0; i < batch; ++i) values[i] = DecodeEntry16(bytes[2 * i], bytes[2 * i + 1]);
    }
    done += batch;
  }
}

}  // namespace qv::color::color_detail
