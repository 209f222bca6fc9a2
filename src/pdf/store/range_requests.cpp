/*
 * Works out which bytes of the file are needed for opening it, for a page, or for document-wide
 * data such as the outlines. For a linearized file a `Request` collects ranges from the parameter
 * dictionary, the hint tables and the cross-reference sections already known. Where the file is
 * not linearized, or the hints that a request depends on are absent, the answer is the whole file.
 */
#include "pdf/store/range_requests.h"

#include <algorithm>

#include "pdf/store/linearization.h"
#include "pdf/store/xref_section.h"

namespace qv::pdf::store {
namespace {

/// Enough for the header of a classic table and its first block of entries.
constexpr int64_t kMainSectionHeadLength = 2688;
constexpr int64_t kFileTailLength = 512;

/// Gathers the ranges of one request to a linearized file.
class Request {
 public:
  // The store must be linearized, since its linearization is dereferenced here; the functions
  // below check that first.
  explicit Request(DocumentStore& store)
      : store_(store),
        linearization_(*store.Linearization()),
        parameters_(linearization_.Parameters()),
        ranges_(store.Context()) {}

  const ByteRangeSet64& Ranges() const { return ranges_; }

  void AddOpening() {
    const Array places = parameters_.GetArray("H");
    // Four numbers are two pairs of location and length; with another count just the first pair is
    // used.
    for (size_t i = 0; i < (places.Size() == 4 ? 4 : 2); i += 2) {
      AddStated(places.GetInteger(i), places.GetInteger(i + 1));
    }
    // The main section is found as the predecessor of the newest one, which must therefore have
    // been read already.
    const int64_t main_section = store_.GetNewestSection()->Prev();
    Add(main_section, main_section + kMainSectionHeadLength);
    Add(FileLength() - kFileTailLength, FileLength());
  }

  /// The front of the file, less the hint stream if that lies there.
  void AddFirstPage() {
    const Object stated_end = parameters_.Get("E");
    // Without a usable end no range is added. A large integer is let through because it can be
    // saturated below.
    if (!stated_end.IsInteger() && !stated_end.RawValue().IsLargeInteger()) return;
    const int64_t end = store_.FileOffset(stated_end.AsSaturatedInteger());

    const Optional<Array> places = parameters_.GetOptionalArray("H");
    if (places && (places->Size() == 2 || places->Size() == 4)) {
      const int64_t hints_start = store_.FileOffset(places->GetInteger(0));
      const int64_t hints_end = hints_start + places->GetInteger(1);
      // With hints at 500 to 900 and an end of 5000, this asks for 0 to 500 and 900 to 5000. Hints
      // that reach the end or lie beyond it are not cut out.
      if (hints_end < end) {
        Add(0, hints_start);
        Add(hints_end, end);
        return;
      }
    }
    Add(0, end);
  }

  void AddLaterPage(const HintTables& hints, int32_t index) {
    const Linearization::Totals before = linearization_.TotalsBefore(hints, index);
    const HintTables::Page& page = hints.pages[index];
    // Offsets are counted from object 1, where the later pages begin, so the lengths of those
    // before this one are added to its place.
    const int64_t start = OffsetOfObject(1) + before.length;
    Add(start, start + page.length);
    AddEntries(1 + before.object_count, page.object_count);

    // The identifiers of all pages lie in one flat list. With counts of 2, 0 and 3, page 2 starts
    // at index 2 and takes three.
    size_t first_reference = 0;
    for (int32_t i = 0; i < index; ++i) first_reference += hints.pages[i].shared_reference_count;
    for (uint32_t group :
         hints.shared_identifiers.Span().subspan(first_reference, page.shared_reference_count)) {
      AddSharedGroup(hints, group);
    }
  }

  void AddGenericTable(const std::optional<HintTables::Generic>& table) {
    // The front of the file up to the first page's objects is requested even when the hints have
    // no such table.
    Add(0, OffsetOfObject(linearization_.FirstPageObjectNumber()));
    if (!table) return;
    AddStated(table->location, table->length);
    AddEntries(table->first_object, table->object_count);
  }

 private:
  int64_t FileLength() const { return store_.Data()->Length(); }

  void Add(int64_t start, int64_t end) {
    // Clamping lets callers ask for fixed lengths: the tail of a file of 300 bytes starts at 0
    // instead of -212.
    ranges_.Insert(std::max<int64_t>(start, 0), std::min(end, FileLength()));
  }

  void AddStated(int64_t location, int64_t length) {
    Add(store_.FileOffset(location), store_.FileOffset(location + length));
  }

  int64_t OffsetOfObject(int32_t number) const {
    const XRefEntry entry = store_.FindXRefEntry(number);
    // Only an entry in use gives a place in the file here; another kind, or another generation
    // than 0, raises.
    Require(store_.Context(), entry.kind == XRefEntry::Kind::InUse && entry.generation == 0);
    return entry.offset;
  }

  /// What the main cross-reference section has to be read of to find a run of objects.
  void AddEntries(int64_t first_object, int64_t count) {
    // Entries in a stream cannot be located by line number, so everything from its start to the
    // end of the file is requested.
    if (linearization_.MainSectionIsStream()) {
      Add(store_.GetNewestSection()->Prev(), FileLength());
      return;
    }
    constexpr int64_t kBlockLength = XRefSection::kEntriesPerBlock * XRefSection::kLineLength;
    const int64_t first_line = int64_t{parameters_.GetSaturatedInteger("T")} + 1;
    const int64_t first_block = first_object / XRefSection::kEntriesPerBlock;
    // The last block is inclusive, hence the -1. With 100 entries to a block, 20 objects from 190
    // end at 209 and take blocks 1 and 2.
    const int64_t last_block = (first_object + count - 1) / XRefSection::kEntriesPerBlock;
    AddStated(first_line + first_block * kBlockLength, (last_block - first_block + 1) * kBlockLength);
  }

  void AddSharedGroup(const HintTables& hints, size_t group) {
    const Vector<int64_t>& offsets = hints.group_offsets;
    // A group's length is the distance to the next offset, so the list must hold one entry more
    // than the last valid group.
    Require(store_.Context(), group + 1 < offsets.size());
    const int64_t length = offsets[group + 1] - offsets[group];
    const uint32_t first_later_group = hints.first_page_group_count;
    if (group < first_later_group) {
      AddStated(hints.first_page_location + offsets[group], length);
    } else {
      // Later groups are stored apart from the first page's, so their offsets are rebased. With
      // offsets 0, 100, 300 and 450 and two first-page groups, group 2 starts at
      // `first_shared_location` itself and is 150 long.
      AddStated(hints.first_shared_location + offsets[group] - offsets[first_later_group], length);
      AddEntries(hints.first_shared_object + group - first_later_group, 1);
    }
  }

  DocumentStore& store_;
  // Must stay declared before `parameters_`, which is initialized from it.
  Linearization& linearization_;
  const Dictionary& parameters_;
  ByteRangeSet64 ranges_;
};

// Null covers both a file that is not linearized and one without hints, so one test serves the
// callers.
const HintTables* HintsOf(DocumentStore& store) {
  return store.Linearization() ? store.Linearization()->Hints() : nullptr;
}

ByteRangeSet64 RangesForGenericTable(DocumentStore& store,
                                     std::optional<HintTables::Generic> HintTables::*table) {
  const HintTables* hints = HintsOf(store);
  if (!hints) return WholeFile(store);
  Request request(store);
  request.AddGenericTable(hints->*table);
  return request.Ranges();
}

}  // namespace

ByteRangeSet64 WholeFile(DocumentStore& store) { return {store.Context(), 0, store.Data()->Length()}; }

ByteRangeSet64 RangesForOpen(DocumentStore& store) {
  if (!store.Linearization()) return WholeFile(store);
  Request request(store);
  request.AddOpening();
  return request.Ranges();
}

ByteRangeSet64 RangesForEncrypt(DocumentStore& store) {
  if (!store.Linearization()) return WholeFile(store);
  // The range stops where the first hint stream begins.
  return {store.Context(), 0,
          store.FileOffset(store.Linearization()->Parameters().GetArray("H").GetInteger(0))};
}

ByteRangeSet64 RangesForPage(DocumentStore& store, int32_t index) {
  if (!store.Linearization()) return WholeFile(store);
  Request request(store);
  // Tested before the hints are asked for, because the first page is found from the parameters
  // alone.
  if (index == store.Linearization()->FirstPageIndex()) {
    request.AddFirstPage();
  } else if (const HintTables* hints = HintsOf(store)) {
    request.AddLaterPage(*hints, index);
  } else {
    return WholeFile(store);
  }
  return request.Ranges();
}

ByteRangeSet64 RangesForOutlines(DocumentStore& store) {
  return RangesForGenericTable(store, &HintTables::outlines);
}

ByteRangeSet64 RangesForNamedDestinations(DocumentStore& store) {
  return RangesForGenericTable(store, &HintTables::named_destinations);
}

}  // namespace qv::pdf::store
