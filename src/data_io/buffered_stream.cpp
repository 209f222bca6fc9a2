#include "data_io/buffered_stream.h"

#include <algorithm>
#include <cstring>

#include "data_io/yield_pacer.h"
#include "runtime/errors.h"

namespace qv::data_io {
namespace {

// Far beyond any data, yet small enough that the sum or difference of two positions cannot overflow.
constexpr int64_t kMaxPosition = int64_t{1} << 61;

constexpr size_t kMinAssemblySize = 64;

}  // namespace

BufferedStream::BufferedStream(AppContext& ctx, int64_t start) : ctx_(ctx), assembly_(ctx) { Seek(start); }

void BufferedStream::Seek(int64_t position) {
  position = std::clamp(position, -kMaxPosition, kMaxPosition);
  const int64_t distance = view_end_ - position;
  if (distance >= 0 && distance <= limit_ - begin_) {
    cursor_ = limit_ - distance;
  } else {
    ClearView(position);
  }
}

void BufferedStream::AdvanceBeyondView(size_t count) {
  Seek(Position() + static_cast<int64_t>(std::min<size_t>(count, kMaxPosition)));
}

void BufferedStream::Reset() {
  ClearView(Position());
  viewed_block_.Reset();
  block_.Reset();
  assembly_.Resize(0);
}

void BufferedStream::ClearView(int64_t position) {
  begin_ = cursor_ = limit_ = nullptr;
  view_end_ = position;
}

void BufferedStream::ViewBlock(int64_t position) {
  const ByteSpan bytes = block_->Bytes();
  begin_ = bytes.data();
  cursor_ = begin_ + (position - block_start_);
  limit_ = begin_ + bytes.size();
  view_end_ = block_start_ + std::ssize(bytes);
  viewed_block_ = block_;
  assembly_.Resize(0);
}

/// What follows the view, up to the end of its block; empty at the end of the data. The view is not touched.
ByteSpan BufferedStream::BytesAfterView() {
  if (block_) {
    const int64_t offset = view_end_ - block_start_;
    if (offset == 0 || (offset > 0 && offset < std::ssize(block_->Bytes()))) {
      return block_->Bytes().subspan(offset);
    }
  }
  block_ = LoadBlock(view_end_);
  block_start_ = view_end_;
  return block_->Bytes();
}

/// Makes `next`, a leading part of `BytesAfterView`, available too. The caller will not ask for a view longer
/// than `final_size`.
void BufferedStream::ExtendView(ByteSpan next, size_t final_size) {
  if (Position() >= block_start_) return ViewBlock(Position());

  const size_t kept = Available().size();
  const size_t size = kept + next.size();
  // The buffer grows as the data arrives, because the size that was asked for may be a lie.
  if (size > assembly_.size()) {
    MemoryBuffer<uint8_t> grown(ctx_, std::max(std::min(size + size / 2, final_size), kMinAssemblySize));
    std::memcpy(grown.data(), cursor_, kept);
    assembly_ = std::move(grown);
  } else if (cursor_ != assembly_.data()) {
    std::memmove(assembly_.data(), cursor_, kept);
  }
  std::memcpy(assembly_.data() + kept, next.data(), next.size());
  begin_ = cursor_ = assembly_.data();
  limit_ = begin_ + size;
  view_end_ += std::ssize(next);
  viewed_block_.Reset();
}

bool BufferedStream::Refill() {
  if (BytesAfterView().empty()) return false;
  ViewBlock(view_end_);
  return true;
}

void BufferedStream::Gather(size_t count) {
  while (Available().size() < count) {
    const ByteSpan next = BytesAfterView();
    if (next.empty()) return;
    ExtendView(next.first(std::min(next.size(), count - Available().size())), count);
  }
}

void BufferedStream::GatherOrThrow(size_t count) {
  Gather(count);
  Require(ctx_, Available().size() >= count);
}

ByteSpan BufferedStream::GatherUntilClass(size_t from, const CharClassTable& classes, uint8_t mask) {
  // The length of the run in `bytes`, which start `offset` bytes after the position.
  const auto run_length = [&](ByteSpan bytes, size_t offset) {
    const size_t untested = std::min(from - std::min(from, offset), bytes.size());
    return untested + FindCharInClass(bytes.subspan(untested), classes, mask);
  };

  // The view itself is known to hold no byte that ends the run.
  size_t length = Available().size();
  for (;;) {
    const ByteSpan next = BytesAfterView();
    const size_t count = run_length(next, length);
    if (count > 0) ExtendView(next.first(count), SIZE_MAX);
    length += count;
    if (next.empty() || count < next.size()) return Available().first(length);
  }
}

void BufferedStream::ReadBytesToInts(std::span<int32_t> values) {
  std::ranges::copy(Take(values.size()), values.begin());
}

void BufferedStream::SkipBeyondView(const CharClassTable& classes, uint8_t mask, bool in_class) {
  YieldPacer pacer;
  while (Refill() && !SkipInView(classes, mask, in_class)) pacer.Step(ctx_);
}

bool BufferedStream::MatchString(std::string_view text, size_t window) {
  if (text.empty()) return true;
  for (; window >= text.size(); --window) {
    const ByteSpan bytes = Read(text.size());
    if (bytes.size() < text.size()) return false;
    if (bytes[0] == static_cast<uint8_t>(text[0]) &&
        std::memcmp(bytes.data(), text.data(), text.size()) == 0) {
      cursor_ += text.size();
      return true;
    }
    ++cursor_;
  }
  return false;
}

bool BufferedStream::FindBackward(std::string_view text, size_t window) {
  if (text.empty()) return true;
  const int64_t window_size = static_cast<int64_t>(window);
  YieldPacer pacer;
  for (int64_t end = Position();; pacer.Step(ctx_)) {
    const int64_t start = std::max<int64_t>(end - window_size, 0);
    int64_t after_match = start;
    Seek(start);
    while (Position() < end && MatchString(text, end - Position())) after_match = Position();
    if (after_match != start) {
      Seek(after_match);
      return true;
    }
    if (start == 0) return false;
    // Windows overlap, so that an occurrence that one of them cuts lies whole in the next.
    end = start + std::ssize(text);
  }
}

BlockHandle BufferedDataBlockStream::LoadBlock(int64_t offset) {
  if (offset < 0) return MakeEmptyBlock(Context());
  source_.RewindFor(offset);
  for (YieldPacer pacer;; pacer.Step(Context())) {
    const int64_t start = source_.Position();
    BlockHandle block = source_.NextBlock();
    if (block->IsEmpty()) return block;
    if (offset < source_.Position()) return SliceBlock(Context(), block, offset - start);
  }
}

}  // namespace qv::data_io
