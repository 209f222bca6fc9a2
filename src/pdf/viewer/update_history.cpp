/*
 * Keeps a list of nested regions, ordered by generation, from which a pass learns what to draw and
 * which pixels it may overwrite. `SetVisible` adds newly exposed area as owed, `AreaFor` and
 * `RegionToCopy` answer from the list, and `Advance` or `Rewind` then merges entries.
 */
#include "pdf/viewer/update_history.h"

namespace qv::pdf::viewer {

void UpdateHistory::SetVisible(const IntRect& visible, const Change& change) {
  const bool scaled = change.scale != 1_fx;
  if (scaled || change.full_redraw) painted_generation_ = 0;
  if (change.lost) entries_.Clear();

  const Region whole(ctx_, visible);
  Region kept(ctx_, change.lost ? IntRect{} : visible_);
  if (scaled) kept.Scale(change.scale);
  const Region exposed = Region::Combine(ctx_, whole, kept, RegionOperation::Difference);

  for (Entry& entry : entries_) {
    if (scaled) entry.region.Scale(change.scale);
    entry.region.CombineWith(whole, RegionOperation::Intersection);
  }
  entries_.EraseIf([](const Entry& entry) { return entry.region.IsEmpty(); });

  if (!exposed.IsEmpty()) {
    // Entries are cumulative, so area owed from generation 0 has to join every one of them,
    // beginning with an entry for 0.
    if (CountUpTo(0) == 0) entries_.Insert(0, {0, Region(ctx_)});
    for (Entry& entry : entries_) entry.region.CombineWith(exposed, RegionOperation::Union);
  }
  visible_ = visible;
}

bool UpdateHistory::NeedsPaint(int32_t target) const {
  return !entries_.empty() && std::min(painted_generation_, entries_.Front().generation) < target;
}

IntRect UpdateHistory::AreaFor(int32_t generation) const {
  return painted_generation_ < generation ? visible_ : RegionToCopy(generation - 1).Bounds();
}

const Region& UpdateHistory::RegionToCopy(int32_t generation) const {
  const size_t count = CountUpTo(generation);
  return count == 0 ? nothing_ : entries_[count - 1].region;
}

void UpdateHistory::Advance(int32_t generation) {
  painted_generation_ = std::max(painted_generation_, generation);
  const size_t count = CountUpTo(generation);
  if (count == 0) return;
  // With entries at 0, 40 and 90, advancing to 60 drops the first and relabels the second, which
  // contains it, as 60.
  entries_.Erase(0, count - 1);
  entries_.Front().generation = generation;
}

void UpdateHistory::Rewind(int32_t generation) {
  painted_generation_ = std::min(painted_generation_, generation);
  const size_t earlier = CountUpTo(generation - 1);
  if (earlier == entries_.size()) return;
  // Rewinding entries at 0, 40, 90 and 120 to 50 drops 90 and relabels 120 as 50, since the last
  // region covers all the others.
  entries_.Erase(earlier, entries_.size() - 1 - earlier);
  entries_.Back().generation = generation;
}

size_t UpdateHistory::CountUpTo(int32_t generation) const {
  return std::ranges::upper_bound(entries_, generation, {}, &Entry::generation) - entries_.begin();
}

}  // namespace qv::pdf::viewer
