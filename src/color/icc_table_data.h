// The entries of a profile's sampled curves and tables, read when a transform first needs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "data_io/buffered_stream.h"
#include "runtime/fixed.h"
#include "runtime/memory_buffer.h"
#include "runtime/semaphore.h"
#include "runtime/shared_ref.h"

namespace qv::color::color_detail {

/// The bytes of a profile, kept for as long as one of its tables has not been read.
struct ProfileSource final : RefCounted {
  ProfileSource(AppContext& ctx, const data_io::StoreRef& profile) : store(profile), turn(ctx, 1) {}

  data_io::StoreRef store;
  Semaphore turn;  ///< Held while a table is read, since reading yields.
};

/// The entries of a sampled curve or of a multidimensional table, as values in 0..1.0.
class ICCTableData final : public RefCounted {
 public:
  /// Larger tables stay in the profile until a transform needs them.
  static constexpr size_t kMaxEntriesReadAtOnce = 4096;

  /// A table for the caller to fill.
  ICCTableData(AppContext& ctx, size_t count);

  /// Consumes `count` entries of one or two bytes from a stream over `source`. Malformed when it ends first.
  ICCTableData(const SharedRef<ProfileSource>& source, data_io::BufferedStream& stream, size_t count,
               size_t entry_size);

  /// The entries, which stay where they are while the table lives. The first call on a large table reads it:
  /// that may yield, and may fail, in which case the next call tries again.
  std::span<Fixed16_16> Values();

 private:
  void ReadEntries(data_io::BufferedStream& stream);
  void LoadDeferred();

  AppContext& ctx_;
  size_t count_;
  size_t entry_size_ = 0;
  int64_t position_ = 0;
  SharedRef<ProfileSource> deferred_in_;  ///< Empty once `values_` is complete.
  MemoryBuffer<Fixed16_16> values_;
};

using TableRef = SharedRef<ICCTableData>;

/// The value of an 8-bit entry. 255 is 0xFF00, a little short of 1.0.
constexpr Fixed16_16 DecodeEntry8(size_t entry) {
  return Fixed16_16::FromRaw(static_cast<int32_t>(entry << 8));
}

/// The length of every curve of 8-bit entries.
inline constexpr size_t kByteCurveSize = 256;

}  // namespace qv::color::color_detail
