#pragma once

#include "pdf/store/object.h"

namespace qv::pdf::document {

/// Counts the pages of a tree whose Counts cannot be believed, reading each object of the tree once.
///
/// A kid that was met before, whether repeated or a node within itself, counts for nothing, as does one that
/// cannot be read or is neither a node nor a page. What the walk finds becomes the counts of each Kids array
/// by which pages are then looked up, so that each index names a page object of its own. It reads as many
/// objects as the tree has, may yield, and raises only what the thread is told to stop by and memory.
int32_t TakePageCensus(const store::Dictionary& catalog);

}  // namespace qv::pdf::document
