// Byte-level reading of a store or a block stream, with scanning by character class.
#pragma once

#include <array>
#include <string_view>

#include "data_io/data_block_stream.h"
#include "data_io/data_store.h"
#include "data_io/stream_cursor.h"

namespace qv::data_io {

/// Class bits for each byte value. A byte is "in the class" when its entry shares a bit with a mask.
using CharClassTable = std::array<uint8_t, 256>;

/// The index of the first byte that is in the class, or the size of `bytes` when none is.
inline size_t FindCharInClass(ByteSpan bytes, const CharClassTable& classes, uint8_t mask) {
  const uint8_t* next = bytes.data();
  const uint8_t* const end = next + bytes.size();
  while (next != end && !(classes[*next] & mask)) ++next;
  return static_cast<size_t>(next - bytes.data());
}

/// Byte-level access to a store or a block stream.
///
/// Reads hand out spans of the blocks themselves; only a request that crosses the end of a block is copied
/// together. A span stays valid until the next call that looks at the data; moving the position does not
/// disturb it.
///
/// Whatever needs another block may yield, so a stream belongs to one fiber at a time. Errors of the source
/// pass through and leave the stream usable at its position.
class BufferedStream {
 public:
  /// What `Peek` returns at the end of the data.
  static constexpr int kEnd = -1;

  virtual ~BufferedStream() = default;

  AppContext& Context() const { return ctx_; }

  /// The offset of the next byte to be read.
  int64_t Position() const { return view_end_ - (limit_ - cursor_); }

  /// Moves to any position. Outside the data there is simply nothing to read.
  void Seek(int64_t position);

  /// Consumes `count` bytes, which need not have been looked at or even exist.
  void Advance(size_t count) {
    if (count <= Available().size()) [[likely]] {
      cursor_ += count;
    } else {
      AdvanceBeyondView(count);
    }
  }

  // Looking at the data, without moving the position.

  /// The bytes at the position that are at hand. There may be none although the data goes on: see `Fill`.
  ByteSpan Available() const { return {cursor_, limit_}; }

  /// Makes at least one byte available; false at the end of the data.
  bool Fill() { return cursor_ != limit_ || Refill(); }
  bool AtEnd() { return !Fill(); }

  /// The byte at the position, or `kEnd`.
  int Peek() { return Fill() ? *cursor_ : kEnd; }

  /// At least `count` bytes, and often more; fewer only when the data ends first.
  ByteSpan Read(size_t count) {
    if (Available().size() < count) [[unlikely]] {
      Gather(count);
    }
    return Available();
  }

  /// Exactly `count` bytes. Raises `Malformed` when the data ends first.
  ByteSpan ReadExact(size_t count) {
    if (Available().size() < count) [[unlikely]] {
      GatherOrThrow(count);
    }
    return {cursor_, count};
  }

  /// The bytes before the first one in the class, or all that are left. The first `from` are not tested.
  ByteSpan ReadUntilClass(size_t from, const CharClassTable& classes, uint8_t mask) {
    const ByteSpan view = Available();
    if (from < view.size()) {
      const size_t length = from + FindCharInClass(view.subspan(from), classes, mask);
      if (length < view.size()) return view.first(length);
    }
    return GatherUntilClass(from, classes, mask);
  }

  // Consuming reads. All raise `Malformed` when the data ends first.

  ByteSpan Take(size_t count) {
    const ByteSpan bytes = ReadExact(count);
    cursor_ += count;
    return bytes;
  }

  uint8_t ReadByte() { return Take(1)[0]; }
  uint16_t ReadU16BE() { return static_cast<uint16_t>(ReadUIntBE(2)); }
  int16_t ReadS16BE() { return static_cast<int16_t>(ReadUIntBE(2)); }

  /// A big-endian number of `count` bytes, of which only the last four survive.
  uint32_t ReadUIntBE(size_t count) {
    uint32_t value = 0;
    for (const uint8_t byte : Take(count)) value = value << 8 | byte;
    return value;
  }

  /// One byte into each of `values`.
  void ReadBytesToInts(std::span<int32_t> values);

  // Skipping and searching. All stop quietly at the end of the data.

  void SkipWhileClass(const CharClassTable& classes, uint8_t mask) { Skip(classes, mask, true); }
  void SkipUntilClass(const CharClassTable& classes, uint8_t mask) { Skip(classes, mask, false); }

  /// Moves just past the first occurrence of `text` that lies within the next `window` bytes. On failure the
  /// position has moved one byte for each place that was tried.
  bool MatchString(std::string_view text, size_t window);

  /// Moves just past the last occurrence of `text` before the position, searching back one `window` at a
  /// time, which must be longer than the text.
  bool FindBackward(std::string_view text, size_t window);

  /// Lets go of the blocks and the buffer. The position stays.
  void Reset();

 protected:
  BufferedStream(AppContext& ctx, int64_t start);

  /// The block that starts at `offset`; empty at the end.
  virtual BlockHandle LoadBlock(int64_t offset) = 0;

 private:
  void Skip(const CharClassTable& classes, uint8_t mask, bool in_class) {
    if (!SkipInView(classes, mask, in_class)) SkipBeyondView(classes, mask, in_class);
  }

  /// False when the view ran out first.
  bool SkipInView(const CharClassTable& classes, uint8_t mask, bool in_class) {
    const uint8_t* next = cursor_;
    while (next != limit_ && ((classes[*next] & mask) != 0) == in_class) ++next;
    cursor_ = next;
    return next != limit_;
  }

  void SkipBeyondView(const CharClassTable& classes, uint8_t mask, bool in_class);
  void AdvanceBeyondView(size_t count);
  bool Refill();
  void Gather(size_t count);
  void GatherOrThrow(size_t count);
  ByteSpan GatherUntilClass(size_t from, const CharClassTable& classes, uint8_t mask);
  ByteSpan BytesAfterView();
  void ExtendView(ByteSpan next, size_t final_size);
  void ViewBlock(int64_t position);
  void ClearView(int64_t position);

  // The view is [begin_, limit_), inside `viewed_block_` or else inside `assembly_`.
  const uint8_t* cursor_ = nullptr;
  const uint8_t* limit_ = nullptr;
  const uint8_t* begin_ = nullptr;
  int64_t view_end_ = 0;  ///< The offset of `limit_`.

  AppContext& ctx_;
  BlockHandle viewed_block_;
  MemoryBuffer<uint8_t> assembly_;

  /// The block loaded last: the one in view, or the one after it once a request has looked ahead.
  BlockHandle block_;
  int64_t block_start_ = 0;
};

/// A buffered stream whose positions are the offsets of a store.
class BufferedDataStore final : public BufferedStream {
 public:
  BufferedDataStore(AppContext& ctx, const StoreRef& store, int64_t start = 0)
      : BufferedStream(ctx, start), store_(store) {}

 private:
  BlockHandle LoadBlock(int64_t offset) override { return store_->GetBlock(offset); }

  StoreRef store_;
};

/// A buffered stream over a block stream that stands at its beginning. Seeking back beyond the view, or
/// reading on after the source has raised, decodes again from the beginning.
class BufferedDataBlockStream final : public BufferedStream {
 public:
  BufferedDataBlockStream(AppContext& ctx, const StreamRef& source)
      : BufferedStream(ctx, 0), source_(source) {}

  /// Whether nothing of the source has been taken beyond the position, so that the source may be moved on
  /// by itself.
  bool IsAtSource() const { return Position() == source_.Position(); }

 private:
  BlockHandle LoadBlock(int64_t offset) override;

  StreamCursor source_;
};

}  // namespace qv::data_io
