#pragma once

#include "data_io/data_block.h"
#include "data_io/data_store.h"

namespace qv::data_io {

/// A sequential source of bytes, delivered as blocks. It belongs to one fiber at a time.
class DataBlockStream : public RefCounted {
 public:
  /// The next block. An empty one means the end, and is followed only by more of them. May yield. After a
  /// raise the stream has to be `Reset` before its data can be trusted again.
  virtual BlockHandle NextBlock() = 0;

  /// Makes `NextBlock` start again from the beginning.
  virtual void Reset() = 0;

  /// True when it is known that no more data will come.
  virtual bool AtEnd() = 0;

  /// What a cache should charge for holding this stream.
  virtual size_t MemorySize() const = 0;

  /// Whether the stream decodes an image that `ReduceImage` can make 2, 4 or 8 times smaller each way.
  virtual bool CanReduceImage() const { return false; }

  /// Asks, before the first block, for the image at 1/`denominator` (1, 2, 4 or 8) of its size, each side
  /// rounded up. Returns the denominator that the blocks have: 1 where the stream cannot reduce, and the
  /// first one chosen where it has chosen already. May raise what decoding raises.
  virtual int32_t ReduceImage(int32_t /*denominator*/) { return 1; }

  /// Passes over the next `count` rows of an image that the stream delivers one row to a block, for less than
  /// it costs to decode them. Returns how many it passed over: 0 where it cannot, or where its rows are not
  /// of `row_bytes`, which the reader takes them to be. May raise what decoding raises.
  virtual int32_t SkipImageRows(int32_t /*count*/, size_t /*row_bytes*/) { return 0; }

  /// Another stream over the same data, which reads independently of this one from `offset` on; null where
  /// there is none to be had for less than decoding the data again.
  virtual SharedRef<DataBlockStream> Fork(int64_t /*offset*/) const { return nullptr; }

  AppContext& Context() const { return ctx_; }

 protected:
  explicit DataBlockStream(AppContext& ctx) : ctx_(ctx) {}

 private:
  AppContext& ctx_;
};

using StreamRef = SharedRef<DataBlockStream>;

/// Reads a store from front to back.
class DataStoreStream final : public DataBlockStream {
 public:
  explicit DataStoreStream(const StoreRef& store) : DataBlockStream(store->Context()), store_(store) {}

  BlockHandle NextBlock() override;
  void Reset() override { position_ = 0; }
  bool AtEnd() override { return position_ >= store_->Length(); }
  size_t MemorySize() const override { return sizeof(*this) + store_->MemorySize(); }
  StreamRef Fork(int64_t offset) const override;

 private:
  StoreRef store_;
  int64_t position_ = 0;
};

}  // namespace qv::data_io
