#pragma once

#include "pdf/content/dl_format.h"

namespace qv::pdf::content {

/// The table of recent records, which lets a record that comes again be written as one byte.
///
/// The table itself is not stored. The writer of a list keeps one, and every replay builds the same one by
/// making the same calls in the same order.
class DLRecordCache {
 public:
  static constexpr size_t kCapacity = 256 - static_cast<size_t>(Opcode::FirstRepeat);

  struct Record {
    Opcode opcode;
    DLOperandCursor operands;
  };

  /// The records are not cleared, which would cost more than a small form does.
  DLRecordCache() { links_[kAnchor] = {kAnchor, kAnchor}; }

  /// Enters a record, in place of the least recently used one once the table is full. Returns its index.
  size_t Save(const Record& record);

  /// Makes a record the most recently used.
  const Record& Touch(size_t index);

  const Record& operator[](size_t index) const { return records_[index]; }
  size_t size() const { return size_; }

 private:
  /// The order of use is a ring of indices that closes at this one, which is no record.
  static constexpr uint8_t kAnchor = kCapacity;

  struct Links {
    uint8_t older;
    uint8_t newer;
  };

  void Unlink(size_t index);
  void LinkAsNewest(size_t index);

  size_t size_ = 0;
  Links links_[kCapacity + 1];
  union {
    Record records_[kCapacity];
  };
};

}  // namespace qv::pdf::content
