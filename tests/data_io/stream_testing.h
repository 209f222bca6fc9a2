#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data_io/data_block_stream.h"
#include "runtime/errors.h"
#include "support/test_context.h"

namespace qv::data_io {

/// The block of a store at an offset.
inline std::string TextAt(const StoreRef& store, int64_t offset) {
  return std::string(AsText(store->GetBlock(offset)->Bytes()));
}

/// The same `size` bytes for the same arguments, out of the first `alphabet` byte values.
std::string RandomBytes(size_t size, int alphabet = 256, uint32_t seed = 1);

/// Packs the characters '0' and '1', skipping any others, and pads the last byte with zeros.
std::string PackBits(std::string_view bits);

/// A store that cuts its data at every multiple of a block size. Each block is a copy of its own, so that
/// AddressSanitizer sees a read beyond one, or of one that has been released.
class ChoppedStore final : public DataStore {
 public:
  /// The data has to outlive the store.
  ChoppedStore(AppContext& ctx, std::string_view data, size_t block_size)
      : DataStore(ctx), block_size(block_size), data_(data) {}

  BlockHandle GetBlock(int64_t offset) override;
  int64_t Length() override { return std::ssize(data_); }
  size_t MemorySize() const override { return sizeof(*this); }

  size_t block_size;
  int requests = 0;
  int64_t furthest_end = 0;
  std::optional<int64_t> fail_once_at;  ///< Asking for this offset raises `OperationFailed`.
  bool yields = false;

 private:
  std::string_view data_;
};

class StreamTest : public testing::Test {
 protected:
  using MakeFilter = std::function<StreamRef(const StreamRef&)>;

  template <class Filter, typename... Args>
  MakeFilter FilterOf(Args... args) {
    return
        [this, args...](const StreamRef& source) -> StreamRef { return New<Filter>(ctx, source, args...); };
  }

  SharedRef<ChoppedStore> Chop(std::string_view data, size_t block_size = kBlockSize) {
    return New<ChoppedStore>(ctx, data, block_size);
  }
  StreamRef StreamOf(const StoreRef& store) { return New<DataStoreStream>(ctx, store); }

  /// The rest of a stream that does not raise.
  static std::string ReadAll(const StreamRef& stream);

  /// Reads a stream to its end and keeps nothing, so it may raise.
  static size_t Drain(const StreamRef& stream);

  /// Checks the decoding of blocks of 1, 7 and 4,096 bytes, and again after resets midway and at the end.
  void ExpectDecodes(const MakeFilter& make, std::string_view encoded, std::string_view expected);

  void ExpectRaises(const MakeFilter& make, std::string_view encoded, RuntimeCode code);

  /// Decodes many damaged copies. Each has to end, quietly or with `Malformed`.
  void ExpectSurvivesDamage(const MakeFilter& make, const std::string& encoded);

  bool Raises(RuntimeCode code, FunctionRef<void()> work) {
    const std::optional<ErrorRecord> error = Try(ctx, work);
    return error && error->Is(code);
  }

  test::TestContext ctx;
};

}  // namespace qv::data_io
