#pragma once

#include <cstdint>
#include <span>

#include "runtime/memory_buffer.h"

namespace qv::data_io::fax {

/// A row of black and white pixels, held as the positions at which its colour changes. A row starts white,
/// so changes with an even index lead to black.
class Row {
 public:
  /// Starts as a complete white row.
  Row(AppContext& ctx, int32_t columns);

  /// Starts over, white and without changes.
  void Clear() { count_ = 0; }

  /// Flips the colour from `position` on, which must not lie before the last change.
  void AddChange(int32_t position) {
    // A run without pixels is no run. Dropping it also bounds the list by the width.
    if (count_ > 0 && changes_[count_ - 1] == position) [[unlikely]] {
      --count_;
      return;
    }
    if (count_ + kEndMarks == changes_.size()) [[unlikely]] {
      Grow();
    }
    changes_[count_++] = position;
  }

  /// Whether the colour after the last change is black.
  bool EndsBlack() const { return count_ % 2 != 0; }

  /// Completes the row, as the next two operations require.
  void Close();

  /// The changes in rising order, followed by the row's width three times, so that a search for a change of
  /// either colour, and for the change after that, needs no bound.
  const int32_t* Changes() const { return changes_.data(); }

  /// Packs the row from its byte `first_byte` on into `output`, eight pixels a byte with the leftmost on top.
  /// The bits after the last pixel are zero.
  void Pack(size_t first_byte, std::span<uint8_t> output, bool black_is_1) const;

  size_t MemorySize() const { return changes_.MemorySize(); }

 private:
  static constexpr size_t kEndMarks = 3;
  static constexpr size_t kInitialCapacity = 64;

  void Grow();

  const int32_t columns_;
  MemoryBuffer<int32_t> changes_;
  size_t count_ = 0;
};

}  // namespace qv::data_io::fax
