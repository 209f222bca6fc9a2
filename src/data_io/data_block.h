// Blocks: read-only runs of bytes that stay valid while held, in which files are read and filters deliver.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/app_context.h"
#include "runtime/memory_buffer.h"

namespace qv::data_io {

using ByteSpan = std::span<const uint8_t>;

/// Bytes as text, and back.
inline std::string_view AsText(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline ByteSpan AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// The unit in which files are read and filters deliver their output.
inline constexpr size_t kBlockSize = 4096;

/// A read-only run of bytes that stays valid while anyone holds a handle to it. Blocks are passed on, never
/// copied. An empty block marks the end of the data.
class DataBlock : public CacheValue {
 public:
  ByteSpan Bytes() const { return bytes_; }
  size_t Length() const { return bytes_.size(); }
  bool IsEmpty() const { return bytes_.empty(); }

 protected:
  explicit DataBlock(ByteSpan bytes = {}) : bytes_(bytes) {}
  void SetBytes(ByteSpan bytes) { bytes_ = bytes; }

 private:
  ByteSpan bytes_;
};

using BlockHandle = SharedRef<DataBlock>;

/// A view of memory that outlives the block.
class RawDataBlock final : public DataBlock {
 public:
  explicit RawDataBlock(ByteSpan bytes) : DataBlock(bytes) {}

  size_t MemorySize() const override { return sizeof(*this); }
};

/// A block with room for `kBlockSize` bytes. Its producer fills `Buffer()` and then sets the length.
class FixedMemoryBufferDataBlock final : public DataBlock {
 public:
  /// Written out so that the buffer is not zeroed.
  FixedMemoryBufferDataBlock() {}

  std::span<uint8_t> Buffer() { return buffer_; }
  void SetLength(size_t length) { SetBytes(Buffer().first(length)); }

  size_t MemorySize() const override { return sizeof(*this); }

 private:
  std::array<uint8_t, kBlockSize> buffer_;
};

/// A block of any length with a buffer of its own.
class VariableMemoryBufferDataBlock final : public DataBlock {
 public:
  /// The producer fills `Buffer()`.
  VariableMemoryBufferDataBlock(AppContext& ctx, size_t length);
  /// Holds a copy of `bytes`.
  VariableMemoryBufferDataBlock(AppContext& ctx, ByteSpan bytes);

  std::span<uint8_t> Buffer() { return buffer_.Span(); }

  size_t MemorySize() const override { return sizeof(*this) + buffer_.size(); }

 private:
  MemoryBuffer<uint8_t> buffer_;
};

/// Part of another block, which it keeps alive.
class OffsetDataBlock final : public DataBlock {
 public:
  OffsetDataBlock(const BlockHandle& whole, size_t offset, size_t length)
      : DataBlock(whole->Bytes().subspan(offset, length)), whole_(whole) {}

  size_t MemorySize() const override { return sizeof(*this) + whole_->MemorySize(); }

 private:
  BlockHandle whole_;
};

BlockHandle MakeEmptyBlock(AppContext& ctx);

/// At most `max_length` bytes of `block` from `offset` on; empty when the offset lies beyond it.
BlockHandle SliceBlock(AppContext& ctx, const BlockHandle& block, size_t offset,
                       size_t max_length = std::dynamic_extent);

}  // namespace qv::data_io
