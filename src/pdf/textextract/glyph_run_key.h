#pragma once

#include <array>

#include "pdf/render/glyph_run_state.h"

namespace qv::pdf::textextract {

/// Enough of a run of glyphs to know it again when it is shown once more in nearly the same place, as fake
/// bold and shadows are.
class GlyphRunKey {
 public:
  /// The key of a run without glyphs, which nothing repeats.
  GlyphRunKey() = default;
  explicit GlyphRunKey(const render::GlyphRunState& run);

  bool Repeats(const GlyphRunKey& previous) const;

 private:
  static constexpr size_t kComparedGlyphs = 16;

  /// Of length 1, unless the run has none.
  FixedPoint Direction() const;

  size_t glyph_count_ = 0;
  std::array<uint32_t, kComparedGlyphs> glyphs_{};
  FixedPoint start_;
  FixedPoint end_;
  FixedPoint top_;  ///< The box vector, whose length is the measure of "nearly".
};

}  // namespace qv::pdf::textextract
