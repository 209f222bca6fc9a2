/*
 * Fills the tables of widths and vertical metrics from a font's dictionary. ReadTable walks both W
 * and W2, and the reader passed to it, LengthAt or VerticalAt, turns numbers into a value.
 */
#include "pdf/text/cid_metrics.h"

#include "data_io/yield_pacer.h"
#include "pdf/text/glyph_info.h"

namespace qv::pdf::text {
namespace {

Fixed16_16 LengthAt(const store::Array& numbers, size_t index) {
  return numbers.GetFixed(index) / kUnitsPerEm;
}

// The three numbers are, in order, the vertical advance and the x and y of the origin.
CIDMetrics::Vertical VerticalAt(const store::Array& numbers, size_t index) {
  return {LengthAt(numbers, index), {LengthAt(numbers, index + 1), LengthAt(numbers, index + 2)}};
}

/// W and W2 hold entries of two forms, `first last value` and `first [value...]`. A value is `size` numbers.
template <class T>
void ReadTable(const store::Array& entries, size_t size, T (*read)(const store::Array&, size_t),
               CIDRangeTable<T>& table) {
  AppContext& ctx = entries.Context();
  data_io::YieldPacer pacer;
  // The type of the second element tells the forms apart. In `10 [a b] 20 30 c`, CID 10 gets a, 11
  // gets b, and 20 to 30 share c.
  for (size_t i = 0; i < entries.Size();) {
    uint32_t cid = entries.GetInteger(i++);
    const store::Object second = entries.Get(i++);
    if (second.IsInteger()) {
      table.Add(cid, second.AsInteger(), read(entries, i));
      i += size;
      continue;
    }
    const store::Array values = second.AsArray();
    // Numbers left over at the end that do not fill a value are ignored.
    for (size_t k = 0; k + size <= values.Size(); k += size, ++cid) {
      table.Add(cid, cid, read(values, k));
      pacer.Step(ctx);
    }
  }
  // Lookups search the ranges in order, so the table must be sealed after the last Add.
  table.Seal(ctx);
}

}  // namespace

CIDMetrics::CIDMetrics(const store::Dictionary& descendant)
    : default_width_(Fixed16_16::FromInt(descendant.GetIntegerOr("DW", kUnitsPerEm)) / kUnitsPerEm),
      widths_(descendant.Context()),
      verticals_(descendant.Context()) {
  if (const auto widths = descendant.GetOptionalArray("W")) ReadTable(*widths, 1, LengthAt, widths_);
  if (const auto defaults = descendant.GetOptionalArray("DW2")) {
    default_vy_ = LengthAt(*defaults, 0);
    default_w1y_ = LengthAt(*defaults, 1);
  }
  if (const auto verticals = descendant.GetOptionalArray("W2"))
    ReadTable(*verticals, 3, VerticalAt, verticals_);
}

}  // namespace qv::pdf::text
