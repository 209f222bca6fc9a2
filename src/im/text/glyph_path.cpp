/*
 * Appends each glyph's outline to one path, then maps its new points in place to a snapped origin
 * on the device.
 */
#include "im/text/glyph_path.h"

namespace qv::im {
namespace {

Matrix MoveToSnappedOrigin(FixedPoint origin) {
  // Adding a quarter before cutting down to halves rounds to the nearest half: 10.3 becomes 10.5,
  // and 10.8 becomes 11.
  const Fixed16_16 x = FixedAddSat(origin.x, 0.25_fx);
  return Matrix::Translation(x >> (Fixed16_16::kFractionBits - 1) << (Fixed16_16::kFractionBits - 1),
                             Fixed16_16::FromInt(origin.y.Round()));
}

}  // namespace

void MakeGlyphPath(AppContext& ctx, const PlacedGlyphs& text, PathPoints& path) {
  for (const GlyphPlacement& placement : text.glyphs) {
    // Marks where this glyph begins, so that earlier ones are not mapped again.
    const PathPoints::Cursor first = path.end();
    const Matrix to_device = text.font.GetTextSpaceOutline(path, placement.glyph, text.glyph_to_device);
    const Matrix to_origin = MoveToSnappedOrigin(TransformPoint(placement.origin, text.ctm));
    TransformPackedPoints(MatrixConcat(to_device, to_origin), first, path.end());
    YieldIfAllowed(ctx);
  }
}

void TransformPackedPoints(const Matrix& matrix, PathPoints::Cursor first, PathPoints::Cursor last) {
  for (; first != last; ++first) *first = {first->Code(), TransformPoint(first->Position(), matrix)};
}

}  // namespace qv::im
