/*
 * Walks the cross-reference sections from the newest back through `Prev` and condenses them into
 * runs of neighbours that list the same numbers. `FindEntry` then loads sections only from runs
 * whose range covers the number.
 */
#include "pdf/store/xref_chain.h"

#include <bit>

#include "data_io/yield_pacer.h"
#include "pdf/store/document_store.h"
#include "pdf/store/xref_section.h"

namespace qv::pdf::store {

XRefChain::XRefChain(DocumentStore& store, int64_t newest) : store_(store), runs_(store.Context()) {
  data_io::YieldPacer pacer;
  int64_t offset = newest;
  int64_t marker = offset;
  // A chain that runs in a circle is found out by leaving a marker behind at ever longer intervals.
  for (uint64_t steps = 1; offset != 0; ++steps, pacer.Step(store.Context())) {
    const SharedRef<XRefSection> section = store.GetXRefSectionInPassing(offset);
    const auto [first, end] = section->NumbersListed();
    // Three sections listing 0 to 10 and an older one listing 0 to 500 make two runs, with counts
    // 3 and 1.
    if (!runs_.empty() && runs_.Back().first == first && runs_.Back().end == end) {
      ++runs_.Back().sections;
    } else {
      runs_.PushBack({offset, first, end, 1});
    }
    offset = section->Prev();
    if (offset == marker) break;
    // The marker moves at steps 1, 2, 4, 8 and so on, so in the end it lies within the circle with
    // an interval long enough to come round to it.
    if (std::has_single_bit(steps)) marker = offset;
  }
}

XRefEntry XRefChain::FindEntry(int32_t number) {
  for (const Run& run : runs_) {
    if (number < run.first || number >= run.end) continue;
    int64_t offset = run.newest;
    for (int64_t i = 0; i < run.sections && offset != 0; ++i) {
      const SharedRef<XRefSection> section = store_.GetXRefSectionInPassing(offset);
      const XRefEntry entry = section->FindEntry(number);
      // The newest section that knows the number decides, so an older entry must not be looked for
      // after this.
      if (entry.kind != XRefEntry::Kind::Absent) return entry;
      offset = section->Prev();
      YieldIfAllowed(store_.Context());
    }
  }
  return {};
}

}  // namespace qv::pdf::store
