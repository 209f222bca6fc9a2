#pragma once

#include "data_io/data_block.h"

namespace qv::pdf::store {
class ByteRangeSet64;
}

namespace qv::data_io {

/// A random-access source of bytes. Any call but `MemorySize` may yield.
class DataStore : public RefCounted {
 public:
  /// A block that starts with the byte at `offset`, as long as the store finds convenient. It is empty when
  /// there is no such byte, as at any negative offset.
  virtual BlockHandle GetBlock(int64_t offset) = 0;

  virtual int64_t Length() = 0;

  /// A hint that these ranges are about to be read, for a store whose data is slow to arrive.
  virtual void RequestRanges(const pdf::store::ByteRangeSet64&) {}

  /// What a cache should charge for holding this store.
  virtual size_t MemorySize() const = 0;

  AppContext& Context() const { return ctx_; }

 protected:
  explicit DataStore(AppContext& ctx) : ctx_(ctx) {}

 private:
  AppContext& ctx_;
};

using StoreRef = SharedRef<DataStore>;

/// A store over memory that outlives it and its blocks, such as built-in data.
class RawDataStore final : public DataStore {
 public:
  RawDataStore(AppContext& ctx, ByteSpan bytes) : DataStore(ctx), bytes_(bytes) {}

  BlockHandle GetBlock(int64_t offset) override;
  int64_t Length() override { return std::ssize(bytes_); }
  size_t MemorySize() const override { return sizeof(*this); }

 private:
  ByteSpan bytes_;
};

/// The bytes [begin, end) of another store. A range that is reversed, or starts below zero, is empty.
class SubRangeDataStore final : public DataStore {
 public:
  SubRangeDataStore(const StoreRef& base, int64_t begin, int64_t end);

  BlockHandle GetBlock(int64_t offset) override;
  int64_t Length() override { return length_; }
  size_t MemorySize() const override { return sizeof(*this); }

 private:
  StoreRef base_;
  int64_t begin_;
  int64_t length_;
};

}  // namespace qv::data_io
