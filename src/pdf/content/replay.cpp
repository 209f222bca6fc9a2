// Here, not in src/pdf/render with `qv::pdf::render`: playing a list needs nothing but the list.
#include "pdf/content/replay.h"

#include "pdf/content/dl_player.h"
#include "runtime/stack_guard.h"

namespace qv::pdf::render {

using content::Opcode;

void PlayDisplayList(content::DisplayList& list, content::DLConsumer& consumer) {
  AppContext& ctx = list.Context();
  // With their table of records the cursors are too large for the stack of a call that recurses.
  const Owned<content::DLReplayCursors> cursors = New<content::DLReplayCursors>(ctx, list);
  content::DLSegment root;
  PlaySegment(root, consumer, *cursors);
  if (root.open && list.Error()) ThrowError(ctx, *list.Error());
}

void PlaySegment(content::DLSegment& segment, content::DLConsumer& consumer,
                 content::DLReplayCursors& cursors) {
  AppContext& ctx = cursors.List().Context();
  CheckStack(ctx);
  const ScopedValue current = cursors.Enter(segment);
  content::DLPlayer player(consumer, cursors);
  while (segment.open && cursors.HasRecord()) {
    player.PlayRecord();
    YieldIfAllowed(ctx);
  }
}

void ClipLookAhead(content::DLConsumer& consumer, content::DLReplayCursors& cursors,
                   FunctionRef<void(PathRange, FillRule, const PathFrame&)> clip) {
  while (cursors.HasRecord()) {
    const Opcode opcode = cursors.PeekOpcode();
    // A frame belongs to the path after it, which the replay plays in either case.
    if (opcode == Opcode::BeginMarkedContent || opcode == Opcode::BeginActualText ||
        opcode == Opcode::EndMarkedContent ||
        opcode == Opcode::PathFrame) {
      content::DLPlayer(consumer, cursors).PlayRecord();
    } else if (opcode == Opcode::Path && cursors.PeekPathUse().OnlyClips()) {
      cursors.TakeOpcode();
      const content::DLPathRecord path = cursors.TakePath();
      cursors.WithPoints(path, [&](PathRange points) { clip(points, *path.use.clip, path.frame); });
    } else {
      return;
    }
    YieldIfAllowed(cursors.List().Context());
  }
}

}  // namespace qv::pdf::render
