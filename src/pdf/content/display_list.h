#pragma once

#include <optional>

#include "pdf/content/color_space_resolver.h"
#include "pdf/content/content_record.h"
#include "pdf/content/dl_storage.h"
#include "runtime/cache_list.h"
#include "runtime/owned.h"
#include "runtime/semaphore.h"

namespace qv::pdf::content {

class DLPopulator;

/// The recorded form of one content stream, to be played any number of times with `render::PlayDisplayList`.
///
/// A list starts empty and is parsed a step at a time by whichever replay has caught up with its end. Several
/// fibers may play it at once. It can live in a cache or on the stack.
class DisplayList : public CacheValue {
 public:
  /// A few hundred bytes of a stream can inflate to gigabytes, and no real content comes near this.
  static constexpr int64_t kMostDecodedBytes = int64_t{256} << 20;

  /// Opens the content, and raises what that raises. The resolver outlives the list. So does `arena`, if one
  /// is given to hold the records, and it opens no frame while the list grows. Content beyond `most_decoded`
  /// bytes ends the list with the error `LimitExceeded`.
  DisplayList(AppContext& ctx, Owned<ContentRecord> record, ColorSpaceResolver& color_spaces,
              TransientHeap* arena = nullptr, int64_t most_decoded = kMostDecodedBytes);

  /// Parses up to the next operator that paints or nests, or waits while another fiber does. False when the
  /// list has not grown and never will.
  ///
  /// An error in the content ends the list after its last good record and becomes its `Error`. An abort, or a
  /// lack of memory or stack, is raised instead, and the next call goes on from that record.
  bool Grow();

  /// Moves the points of the long path at that content offset into an empty store, if the parser still has
  /// them.
  bool TakeLongPathPoints(int64_t offset, PathPoints& points);

  bool IsComplete() const { return !populator_; }
  const std::optional<ErrorRecord>& Error() const { return error_; }
  const ContentRecord& Record() const { return *record_; }
  const DLStorage& Storage() const { return storage_; }
  /// How much of the decoded content has been read so far.
  int64_t DecodedBytes() const { return decoded_; }
  AppContext& Context() const { return own_arena_.Context(); }

  size_t MemorySize() const override;

 private:
  TransientHeap own_arena_;
  DLStorage storage_;
  Owned<ContentRecord> record_;
  Owned<DLPopulator> populator_;  ///< Null once the content has ended.
  Semaphore step_turn_;           ///< A step yields, and the populator serves one at a time.
  std::optional<ErrorRecord> error_;
  int64_t decoded_ = 0;
};

}  // namespace qv::pdf::content
