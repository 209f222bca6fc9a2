/*
 * Advances one replay through a list's parallel streams of opcodes, bytes, words and points. The
 * streams carry no links to each other, so operands have to be taken in the order they were
 * written. Short paths have their points in the list; long ones keep only an offset, and their
 * points are fetched on use.
 */
#include "pdf/content/dl_replay_cursors.h"

#include "pdf/content/path_populator.h"
#include "runtime/app_context.h"

namespace qv::pdf::content {

DLReplayCursors::DLReplayCursors(DisplayList& list)
    : list_(list),
      opcode_(list.Storage().opcodes.begin()),
      operands_{list.Storage().bytes.begin(), list.Storage().words.begin()},
      point_(list.Storage().points.begin()) {}

bool DLReplayCursors::FindTextObjectEnd() {
  for (DLOpcodeCursor ahead = opcode_; ScanDisplayListGroup(ahead); ++ahead) {
    if (*ahead == Opcode::EndText) return true;
  }
  return false;
}

DLPathRecord DLReplayCursors::TakePath() {
  const auto header = std::bit_cast<PathHeader>(operands_.Word());
  if (header.has_box) group_box_ = operands_;
  // A shared box is read anew each time, since it widens while its group is being recorded.
  const FixedRect bounds = header.has_box ? operands_.Rectangle() : DLOperandCursor(group_box_).Rectangle();

  DLPathRecord path = {header.Use(), bounds, {point_, point_}, std::nullopt, std::exchange(frame_, {})};
  if (!header.is_long) {
    path.points.last = point_ += header.payload;
  } else if (header.has_wide_offset) {
    const int64_t high = operands_.Word();
    // The low half must not be sign-extended: in 0x180000000 it reads as a negative word, which
    // would set all the high bits.
    path.long_path_offset = high << 32 | static_cast<uint32_t>(operands_.Word());
  } else {
    path.long_path_offset = int64_t{header.payload};
  }
  return path;
}

void DLReplayCursors::WithPoints(const DLPathRecord& path, FunctionRef<void(PathRange)> use) {
  if (!path.long_path_offset) return use(path.points);

  AppContext& ctx = list_.Context();
  PathPoints points(ctx, kPointsPerChunk);
  if (!list_.TakeLongPathPoints(*path.long_path_offset, points)) {
    if (!path_populator_) path_populator_ = New<PathPopulator>(ctx, list_.Record().OpenContent());
    path_populator_->ParseFrom(*path.long_path_offset, points);
  }
  // These points die with this call, so `use` must not keep the range.
  use(points.All());
}

}  // namespace qv::pdf::content
