#pragma once

#include <span>

#include "im/glyph_placement.h"
#include "pdf/render/gstate.h"
#include "runtime/packed_point.h"
#include "runtime/path_frame.h"

namespace qv::pdf::render {

/// The glyphs of one Tj or TJ, laid out: what the renderer draws and what text extraction measures.
///
/// A run has a frame: user space less the whole part of the text matrix's translation where it begins. The
/// glyphs' positions are in it and `Ctm` maps from it, so that text however far away keeps 16.16 positions,
/// and lands where the same text near would; for text near, the frame changes nothing. A run that reaches
/// beyond 16.16 from where it begins, as a TJ that moves its text tens of thousands of units does, is laid
/// out again in a frame scaled down by a power of two, in which every length of the run is that much smaller;
/// and one that begins too far out of sight has its frame around the point in sight.
///
/// Laying out moves the text matrix past the text. It never yields, and raises `Malformed` when the state has
/// no font. A font that is not usable gives a run without strings, and moves nothing. The run is a plain
/// value whose records last as long as the current frame of the fiber's arena.
class GlyphRunState {
 public:
  /// Device offsets from the baseline to the two long sides of the box that highlights a glyph.
  struct BoxVectors {
    FixedPoint top;
    FixedPoint bottom;
  };

  static GlyphRunState LayoutText(AppContext& ctx, const GState& state, WideMatrix& text_matrix,
                                  store::ByteSpan text);

  /// Raises `Malformed` for an element that is neither a string nor a number.
  static GlyphRunState LayoutTextArray(AppContext& ctx, const GState& state, WideMatrix& text_matrix,
                                       std::span<const store::Value> elements);

  /// Where the frame of a run that starts at this text matrix has its origin in user space.
  static WidePoint FrameOriginAt(const WideMatrix& text_matrix) {
    return {text_matrix.e.Whole(), text_matrix.f.Whole()};
  }
  /// Where the glyphs' positions lie in user space.
  const PathFrame& Frame() const { return frame_; }
  /// Whether that is the frame that `FrameOriginAt` gives where the run begins, unscaled, in which a replay
  /// may keep the run's box.
  bool HasPlainFrame() const { return plain_frame_; }

  im::GlyphPlacementList Glyphs() const { return {glyphs_, glyph_count_}; }
  /// The same glyphs, string by string.
  std::span<const im::GlyphPlacementList> Strings() const { return {strings_, string_count_}; }

  /// From the frame of the glyphs' positions to the device.
  const Matrix& Ctm() const { return ctm_; }
  /// From text space to the frame, without a translation.
  const Matrix& GlyphMatrix() const { return glyph_matrix_; }
  /// From text space to the device, without a translation.
  Matrix GlyphToDevice() const { return MatrixConcat(glyph_matrix_, ctm_.Linear()); }

  /// The room that character spacing leaves behind each glyph, in the frame. Part of every glyph's advance.
  FixedPoint CharStep() const { return char_step_; }

  /// Whether the pen moves down the page's columns rather than along its lines.
  bool IsVertical() const { return is_vertical_; }

  /// Whether some glyph is not a word space.
  bool HasNonSpace() const { return has_non_space_; }

  BoxVectors GetBoxVectors() const;

  /// The device points where the first glyph starts and the last one ends. There must be a glyph.
  FixedPoint StartPoint() const { return TransformPoint(Glyphs().front().pen_before, ctm_); }
  FixedPoint EndPoint() const { return TransformPoint(Glyphs().back().pen_after, ctm_); }

  /// Appends the closed box of the text between two device points, unless they are the same. `scale` applies
  /// to the box vectors.
  void AppendBoxQuad(PathPoints& path, FixedPoint from, FixedPoint to, Fixed16_16 scale = 1_fx) const;

 private:
  /// Makes room for that many strings, of that many bytes in all.
  GlyphRunState(AppContext& ctx, const GState& state, const WideMatrix& text_matrix, size_t strings,
                size_t bytes);

  /// Empties the run, for a frame scaled down by 2 to the `shift`.
  void Reframe(const GState& state, const WideMatrix& text_matrix, uint8_t shift);
  /// Lays out what `place` places from `text_matrix`, again in a larger frame for as long as it does not fit.
  template <class Place>
  void LayOut(const GState& state, WideMatrix& text_matrix, Place place);

  void PlaceGlyphs(AppContext& ctx, const GState& state, WideMatrix& text_matrix, store::ByteSpan text);
  void Adjust(WideMatrix& text_matrix, WideFixed thousandths) const;
  /// The point of the frame, narrowed; notes how far it lies when it does not fit.
  FixedPoint Within(WidePoint p) {
    if (p.x.FitsFixed() && p.y.FitsFixed()) [[likely]] {
      return {Fixed16_16::FromRaw(static_cast<int32_t>(p.x.raw)),
              Fixed16_16::FromRaw(static_cast<int32_t>(p.y.raw))};
    }
    return Beyond(p);
  }
  FixedPoint Beyond(WidePoint p);

  /// The direction of writing under a matrix.
  FixedPoint Axis(const Matrix& m) const {
    return is_vertical_ ? FixedPoint{m.c, m.d} : FixedPoint{m.a, m.b};
  }

  im::GlyphPlacement* glyphs_;
  size_t glyph_count_ = 0;
  im::GlyphPlacementList* strings_;
  size_t string_count_ = 0;
  PathFrame frame_;
  Matrix ctm_;
  Matrix glyph_matrix_;
  FixedPoint em_;    ///< The advance of one em along the writing direction, in user space.
  FixedPoint rise_;  ///< In the frame.
  FixedPoint char_step_;
  /// The largest magnitude of a position that did not fit the frame; 0 while all fit.
  int64_t beyond_ = 0;
  bool is_vertical_;
  bool plain_frame_ = true;
  bool has_non_space_ = false;
};

}  // namespace qv::pdf::render
