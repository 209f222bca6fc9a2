// Where a replay stands in its list, and the segments (q to Q, BT to ET) that it plays as units.
#pragma once

#include <bit>

#include "pdf/content/display_list.h"
#include "pdf/content/dl_record_cache.h"
#include "runtime/function_ref.h"
#include "runtime/scope_guards.h"

namespace qv::pdf::content {

class PathPopulator;

/// A stretch of one replay that is played as a unit: the whole list, q to Q, or BT to ET. The populator
/// closes what a text object has saved before its ET and leaves out a Q that has no q within it, so a Q or an
/// ET always ends the innermost segment.
struct DLSegment {
  void Close() { open = false; }

  DLSegment* parent = nullptr;
  bool open = true;  ///< Until the record that ends it has been played.
};

/// A path record as it has been read.
struct DLPathRecord {
  PathUse use;
  FixedRect bounds;  ///< Around this path, and perhaps around its neighbours too.
  PathRange points;  ///< Empty for a long path.
  std::optional<int64_t> long_path_offset;
  PathFrame frame;
};

/// Where one replay stands in its list. Consumers only pass it on, and ask it for the current segment.
class DLReplayCursors {
 public:
  explicit DLReplayCursors(DisplayList& list);

  DisplayList& List() const { return list_; }

  /// The innermost segment that is being played.
  DLSegment& Segment() const { return *segment_; }
  [[nodiscard]] ScopedValue<DLSegment*> Enter(DLSegment& segment) { return {segment_, &segment}; }

  /// Whether there is another record, for which the list may have to grow.
  bool HasRecord() { return ScanDisplayListGroup(opcode_); }

  /// Whether an ET lies ahead, for which the list may have to grow.
  bool FindTextObjectEnd();

  Opcode PeekOpcode() const { return *opcode_; }
  Opcode TakeOpcode() { return *opcode_++; }
  DLOperandCursor& Operands() { return operands_; }
  DLRecordCache& RecentRecords() { return recent_; }

  /// These two read the operands of a path record.
  PathUse PeekPathUse() const { return std::bit_cast<PathHeader>(*operands_.words).Use(); }
  DLPathRecord TakePath();
  /// For the next path that is taken.
  void SetPathFrame(const PathFrame& frame) { frame_ = frame; }

  /// Lends out the points of the path just taken. Those of a long one are fetched from the parser or the
  /// content.
  void WithPoints(const DLPathRecord& path, FunctionRef<void(PathRange)> use);

 private:
  /// Makes the list reach beyond a position, if it can.
  bool ScanDisplayListGroup(DLOpcodeCursor position) {
    return position != list_.Storage().opcodes.end() || list_.Grow();
  }

  DisplayList& list_;
  DLSegment* segment_ = nullptr;
  DLOpcodeCursor opcode_;
  DLOperandCursor operands_;
  PathPoints::ConstCursor point_;
  DLOperandCursor group_box_;
  PathFrame frame_;
  Owned<PathPopulator> path_populator_;  ///< Made for the first path that has to be read again.
  DLRecordCache recent_;
};

}  // namespace qv::pdf::content
