#pragma once

#include <optional>

#include "pdf/store/hint_tables.h"
#include "pdf/store/object.h"
#include "runtime/owned.h"
#include "runtime/semaphore.h"

namespace qv::pdf::store {

/// What a linearized file tells about itself: its parameter dictionary and its hint tables, which find a page
/// without the page tree. Hints that contradict the question raise `Malformed`.
class Linearization {
 public:
  Linearization(DocumentStore& store, const Dictionary& parameters);

  const Dictionary& Parameters() const { return parameters_; }
  int32_t PageCount() const { return parameters_.GetInteger("N"); }
  /// The page that lies at the front of the file, and the number of its page object.
  int32_t FirstPageIndex() const { return parameters_.GetIntegerOr("P", 0); }
  int32_t FirstPageObjectNumber() const { return parameters_.GetInteger("O"); }

  /// The tables, read on first use; null for good when they turn out to be malformed.
  const HintTables* Hints();

  /// Whether the cross-reference section for the pages after the first is a stream. Known once there are
  /// hints.
  bool MainSectionIsStream() const { return main_section_is_stream_; }

  /// The sums over the pages before `index`, without the first page, whose objects lie apart.
  struct Totals {
    int64_t object_count = 0;
    int64_t length = 0;
  };
  Totals TotalsBefore(const HintTables& hints, int32_t index) const;

  /// Nothing when there are no hints.
  std::optional<int32_t> PageObjectNumber(int32_t index);
  std::optional<int32_t> PageIndexFromObjectNumber(int32_t number);

 private:
  void ReadHintTables();
  Dictionary ParseHintStream(int64_t stated_offset) const;

  DocumentStore& store_;
  const Dictionary parameters_;
  Semaphore hint_lock_;
  Owned<HintTables> hints_;
  bool hints_tried_ = false;
  bool main_section_is_stream_ = false;
};

}  // namespace qv::pdf::store
