#include "pdf/textextract/glyph_run_key.h"

namespace qv::pdf::textextract {
namespace {

/// The sine of the largest angle between a run and its repeat.
constexpr Fixed16_16 kMaxSkew = 0.01_fx;

/// How far a repeat may be moved along either axis, in heights of the text above its baseline.
constexpr Fixed16_16 kMaxShift = 0.25_fx;

Fixed16_16 Length(FixedPoint v) { return FixedHypot(v.x, v.y); }

}  // namespace

GlyphRunKey::GlyphRunKey(const render::GlyphRunState& run) : glyph_count_(run.Glyphs().size()) {
  if (glyph_count_ == 0) return;
  std::ranges::transform(run.Glyphs().first(std::min(glyph_count_, kComparedGlyphs)), glyphs_.begin(),
                         &im::GlyphPlacement::glyph);
  start_ = run.StartPoint();
  end_ = run.EndPoint();
  top_ = run.GetBoxVectors().top;
}

bool GlyphRunKey::Repeats(const GlyphRunKey& previous) const {
  if (glyph_count_ == 0 || glyph_count_ != previous.glyph_count_ || glyphs_ != previous.glyphs_) return false;
  const FixedPoint shift = start_ - previous.start_;
  if (std::max(Abs(shift.x), Abs(shift.y)) > Length(previous.top_) * kMaxShift) return false;
  const FixedPoint now = Direction();
  const FixedPoint before = previous.Direction();
  return Abs(before.y * now.x - before.x * now.y) <= kMaxSkew;
}

FixedPoint GlyphRunKey::Direction() const {
  const FixedPoint advance = end_ - start_;
  const Fixed16_16 length = Length(advance);
  return {advance.x / length, advance.y / length};
}

}  // namespace qv::pdf::textextract
