#pragma once

#include <span>

#include "pdf/textextract/text_extract_context.h"
#include "pdf/textextract/text_position.h"
#include "runtime/packed_point.h"
#include "runtime/vector.h"

namespace qv::pdf::textextract {

/// Appends a closed quadrilateral, in the page's own space, for each run of the range's text on that page. A
/// run of nothing but spaces has none, nor have those after the first few thousand. May yield, and raises
/// what the page's content raises.
void HighlightRange(const TextExtractContext& context, PathPoints& quads, int32_t page,
                    const TextRange& range);

/// The quadrilaterals of many ranges of one page, from a single replay of it. They lie in `quads`, five
/// points each, in the order of the content; `owners` gives the range of each.
struct Highlights {
  static constexpr ptrdiff_t kPointsPerQuad = 5;

  /// Where the quadrilaterals of one range lie among all.
  struct Share {
    uint32_t first = 0;
    uint32_t count = 0;
  };

  explicit Highlights(AppContext& ctx) : quads(ctx, 64), owners(ctx), shares(ctx) {}

  /// Appends those of range `owner` to `out`.
  void AppendQuadsOf(uint32_t owner, PathPoints& out) const;

  PathPoints quads;
  Vector<uint32_t> owners;
  Vector<Share> shares;  ///< One for each range.
};

/// Finds for each range, ordered by their starts, what `HighlightRange` would append for it on that page, in
/// place of what `highlights` held.
/// May yield, and raises what the page's content raises before the last range has ended.
void HighlightRanges(const TextExtractContext& context, Highlights& highlights, int32_t page,
                     std::span<const TextRange> ranges);

}  // namespace qv::pdf::textextract
