// The graphics state that q and Q save: colours, line style, text parameters, clip bounds and compositing.
#pragma once

#include "im/stroke_params.h"
#include "pdf/content/ext_gstate.h"
#include "pdf/render/paint.h"
#include "pdf/text/pdf_font.h"
#include "runtime/path_frame.h"

namespace qv::pdf::render {

using content::PaintRole;

/// The parameters of text that q and Q save. Lengths are in unscaled text space.
struct TextState {
  Fixed16_16 char_spacing;
  Fixed16_16 word_spacing;
  Fixed16_16 horizontal_scaling = 1_fx;
  Fixed16_16 leading;
  Fixed16_16 rise;
  Fixed16_16 font_size;
  content::TextRenderingMode mode = content::TextRenderingMode::Fill;
  bool knockout = true;
};

/// How marks are to meet the page. Every mark is composited as Normal, so only the alphas show.
struct Compositing {
  Fixed16_16 Alpha(PaintRole role) const { return role == PaintRole::Fill ? fill_alpha : stroke_alpha; }

  Fixed16_16 fill_alpha = 1_fx;
  Fixed16_16 stroke_alpha = 1_fx;
  content::BlendMode blend_mode = content::BlendMode::Normal;
  bool alpha_is_shape = false;
  bool fill_overprint = false;
  bool stroke_overprint = false;
};

/// The width and the dashes of lines as the content gives them, in user space. Whatever of them does not fit
/// 16.16 is drawn from here, for points that a frame scales down.
struct GivenLineStyle {
  explicit GivenLineStyle(AppContext& ctx) : dashes(ctx) {}

  WideFixed width = WideFixed::FromInt(1);
  WideFixed dash_phase;
  SmallVector<WideFixed, 8> dashes;
};

/// The graphics state. A copy shares the colour spaces, the patterns and the font, and allocates only for
/// more than four components or eight dashes. What has no invariant to keep is a plain member.
class GState {
 public:
  /// The state that content starts in. `bounds` are the pixels that can be painted, and `gray` is what
  /// DeviceGray means to the content.
  GState(AppContext& ctx, const WideMatrix& device_matrix, const IntRect& bounds,
         const pdfcolor::ColorSpaceRecord& gray);
  GState(AppContext& ctx, const Matrix& device_matrix, const IntRect& bounds,
         const pdfcolor::ColorSpaceRecord& gray)
      : GState(ctx, WideMatrix::From(device_matrix), bounds, gray) {}

  /// From user space to device pixels. It keeps its value however far user space reaches.
  const WideMatrix& WideCtm() const { return ctm_; }
  /// The same in 16.16, for what is placed by the matrix alone (images, shadings, patterns): each number
  /// saturates on its own.
  const Matrix& Ctm() const { return narrow_ctm_; }
  /// Whether `Ctm` is `WideCtm` exactly, as nearly always.
  bool CtmFits() const { return ctm_fits_; }
  void ConcatMatrix(const WideMatrix& matrix);
  /// Where `point` of user space lands on the device: by the matrix last concatenated and then by the one
  /// that it was concatenated to, rather than by their product. A browser's matrix takes far coordinates
  /// back by a scale and a translation, which cancel exactly in its own numbers; the product's scale is
  /// rounded, and a far point would carry that error as far as it lies. `point` lies on whole coordinates.
  WidePoint PlacePoint(WidePoint point) const {
    // After a matrix that only moves, as most do, the product maps a whole point exactly as the two would.
    if (last_matrix_.Linear() == WideMatrix{}) [[likely]]
      return WideTransformPoint(point, ctm_);
    return WideTransformPoint(WideTransformPoint(point, last_matrix_), ctm_before_last_);
  }
  /// From the numbers of `frame` to the device, its origin placed by `PlacePoint`.
  WideMatrix PlaceFrame(const PathFrame& frame) const {
    WideMatrix placed = frame.shift == 0 ? ctm_ : frame.Apply(ctm_);
    const WidePoint origin = PlacePoint(frame.origin);
    placed.e = origin.x;
    placed.f = origin.y;
    return placed;
  }

  /// The bounds of the clip, which serve only to cull.
  const IntRect& DeviceClipBox() const { return device_clip_box_; }
  void SetDeviceClipBox(const IntRect& box);

  /// False only if nothing shows of a fill, or a stroke, of a path that lies within a box of user space,
  /// given in a frame.
  bool IsPathVisible(const FixedRect& bounds, const PathFrame& frame, bool stroked) const;

  const Paint& GetColor(PaintRole role) const { return role == PaintRole::Fill ? fill_ : stroke_; }
  Paint& GetColor(PaintRole role) { return role == PaintRole::Fill ? fill_ : stroke_; }

  /// These set `line` too, saturating.
  void SetLineWidth(WideFixed width);
  void SetDash(const content::DashPattern& dash);
  const GivenLineStyle& GivenLine() const { return given_line_; }

  /// Takes over all that the dictionary sets, except its font.
  void Apply(const content::ExtGState& parameters);

  bool HasFont() const { return static_cast<bool>(font_); }
  /// Raises `Malformed` when no font has been set.
  const text::PDFFontRef& GetFont() const {
    Require(*ctx_, static_cast<bool>(font_));
    return font_;
  }
  void SetFont(const text::PDFFontRef& font, Fixed16_16 size);

  /// From the font's text space, where the em is 1, to user space.
  Matrix TextSpaceMatrix(const Matrix& text_matrix) const {
    return MatrixConcat({.a = text.font_size * text.horizontal_scaling, .d = text.font_size, .f = text.rise},
                        text_matrix);
  }

  /// Change its width and dashes only through the setters.
  im::StrokeParams line;
  TextState text;
  Compositing compositing;
  RenderingIntent intent = RenderingIntent::RelativeColorimetric;

 private:
  void UpdateUserClipBox();

  AppContext* ctx_;
  GivenLineStyle given_line_;
  Paint fill_;
  Paint stroke_;
  text::PDFFontRef font_;
  WideMatrix ctm_;
  WideMatrix last_matrix_;  ///< `ctm_` is this matrix concatenated to `ctm_before_last_`.
  WideMatrix ctm_before_last_;
  Matrix narrow_ctm_;
  IntRect device_clip_box_;
  Rect<WideFixed> user_clip_box_;  ///< Holds all that can reach the device clip box.
  Fixed16_16 widest_hairline_;     ///< In user space, a bound on the width that a thin line is widened to.
  bool ctm_fits_ = true;
};

}  // namespace qv::pdf::render
