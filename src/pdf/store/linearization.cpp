#include "pdf/store/linearization.h"

#include "pdf/store/document_store.h"
#include "pdf/store/object_parsers.h"
#include "pdf/store/union_data_block_stream.h"
#include "pdf/store/xref_section.h"

namespace qv::pdf::store {

Linearization::Linearization(DocumentStore& store, const Dictionary& parameters)
    : store_(store), parameters_(parameters), hint_lock_(store.Context(), 1) {}

const HintTables* Linearization::Hints() {
  // Reading yields, so a second fiber waits here and then finds the work done.
  const SemaphoreLock lock(hint_lock_);
  if (!hints_tried_) {
    const auto error = Try(store_.Context(), [&] { ReadHintTables(); });
    if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(store_.Context(), *error);
    hints_tried_ = true;
  }
  return hints_.Get();
}

void Linearization::ReadHintTables() {
  AppContext& ctx = store_.Context();
  const Array places = parameters_.GetArray("H");
  const Dictionary primary = ParseHintStream(places.GetInteger(0));
  const HintTables::Layout layout{.page_count = PageCount(),
                                  .stream_location = places.GetInteger(0),
                                  .stream_length = places.GetInteger(1),
                                  .shared_objects = primary.GetInteger("S"),
                                  .outlines = primary.GetIntegerOr("O", 0),
                                  .named_destinations = primary.GetIntegerOr("E", 0),
                                  .information = primary.GetIntegerOr("I", 0),
                                  .structure = primary.GetIntegerOr("C", 0)};

  const auto data = New<UnionDataBlockStream>(ctx, UnionDataBlockStream::Separator::None);
  data->Append(primary);
  if (places.Size() == 4) data->Append(ParseHintStream(places.GetInteger(2)));
  data_io::BufferedDataBlockStream input(ctx, data);
  Owned<HintTables> hints = New<HintTables>(ctx, input, layout);

  data_io::BufferedDataStore main_section(ctx, store_.Data(), store_.GetNewestSection()->Prev());
  main_section_is_stream_ = !XRefSection::AtClassicTable(main_section);
  hints_ = std::move(hints);
}

Dictionary Linearization::ParseHintStream(int64_t stated_offset) const {
  data_io::BufferedDataStore input(store_.Context(), store_.Data(), store_.FileOffset(stated_offset));
  const ObjectHeapRef block = ObjectStoreParser::ParseIndirectObject(store_, input, std::nullopt);
  return Dictionary(Object(store_.Context(), block->value, block));
}

Linearization::Totals Linearization::TotalsBefore(const HintTables& hints, int32_t index) const {
  Require(store_.Context(), index >= 0 && index < std::ssize(hints.pages));
  const int32_t first_page = FirstPageIndex();
  Totals totals;
  for (int32_t page = 0; page < index; ++page) {
    if (page == first_page) continue;
    totals.object_count += hints.pages[page].object_count;
    totals.length += hints.pages[page].length;
  }
  return totals;
}

// The objects of the pages after the first are numbered from 1 on, and each page's own object comes first.
std::optional<int32_t> Linearization::PageObjectNumber(int32_t index) {
  const HintTables* hints = Hints();
  if (!hints) return std::nullopt;
  const int64_t number = 1 + TotalsBefore(*hints, index).object_count;
  if (index == FirstPageIndex()) return FirstPageObjectNumber();
  Require(store_.Context(), number <= INT32_MAX);
  return static_cast<int32_t>(number);
}

std::optional<int32_t> Linearization::PageIndexFromObjectNumber(int32_t number) {
  const HintTables* hints = Hints();
  if (!hints) return std::nullopt;
  const int32_t first_page = FirstPageIndex();
  if (number == FirstPageObjectNumber()) return first_page;

  int64_t page_object = 1;
  for (int32_t page = 0; page < std::ssize(hints->pages); ++page) {
    if (page == first_page) continue;
    if (page_object == number) return page;
    page_object += hints->pages[page].object_count;
  }
  ThrowError(store_.Context(), RuntimeCode::Malformed);
}

}  // namespace qv::pdf::store
