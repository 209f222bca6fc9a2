// Here, not in src/pdf/render with `qv::pdf::render`: it needs nothing but the list, and the content's own
// tests play lists through it. Playing a display list into a consumer.
#pragma once

#include "pdf/content/display_list.h"
#include "pdf/content/dl_consumer.h"
#include "pdf/content/dl_replay_cursors.h"
#include "runtime/function_ref.h"

// Playing a display list. All of this yields between records, parses more of the list when it has caught up,
// and passes on what the consumer raises.

namespace qv::pdf::render {

/// Plays a whole list. If its content was faulty, that error is raised after the records before the fault.
/// A Q without a q ends the replay quietly.
void PlayDisplayList(content::DisplayList& list, content::DLConsumer& consumer);

/// Plays on until the segment is closed or the list ends. Raises `StackExhausted` when segments nest too
/// deep.
void PlaySegment(content::DLSegment& segment, content::DLConsumer& consumer,
                 content::DLReplayCursors& cursors);

/// Consumes the paths that come next as long as they clip and neither fill nor stroke, and hands each to
/// `clip` without asking whether it is visible. Marked content between them is played. Stops before any other
/// record.
void ClipLookAhead(content::DLConsumer& consumer, content::DLReplayCursors& cursors,
                   FunctionRef<void(PathRange, FillRule, const PathFrame&)> clip);

}  // namespace qv::pdf::render
