/*
 * Keeps what GState derives in step with what it is given. A change of the matrix or of the device
 * clip box ends in UpdateUserClipBox, which carries the clip back to user space, and IsPathVisible
 * compares path boxes with the result. Line widths and dashes are held twice, wide as given and
 * narrowed for stroking, and the setters write both.
 */
#include "pdf/render/gstate.h"

#include <cmath>

namespace qv::pdf::render {
namespace {

/// Glyphs are hinted and set on whole pixels, and so stray this far from where their geometry is.
constexpr double kCullingMargin = 2;
constexpr double kHairlinePixels = 0.25;
// Two raw units, so that the half of it that IsPathVisible takes is still not zero, and the stroke
// of a level line has a box with some height.
constexpr Fixed16_16 kLeastStep = Fixed16_16::FromRaw(2);
/// Just above the root of 2: how far the corner of a square cap reaches, in half widths.
constexpr Fixed16_16 kCapReach = Fixed16_16::FromRaw(0x16A0F);
constexpr WideFixed kFarthest = WideFixed::FromRaw(INT64_MAX);
constexpr Rect<WideFixed> kEverywhere = {-kFarthest, -kFarthest, kFarthest, kFarthest};

// Tests for presence, not truth: a flag that is given as false is still taken over.
template <class T>
void SetIfPresent(T& parameter, const std::optional<T>& value) {
  if (value) parameter = *value;
}

}  // namespace

GState::GState(AppContext& ctx, const WideMatrix& device_matrix, const IntRect& bounds,
               const pdfcolor::ColorSpaceRecord& gray)
    : line(ctx),
      ctx_(&ctx),
      given_line_(ctx),
      fill_(ctx, gray),
      stroke_(fill_),
      ctm_(device_matrix),
      ctm_before_last_(device_matrix),
      narrow_ctm_(device_matrix.Narrow()),
      device_clip_box_(bounds),
      ctm_fits_(device_matrix.FitsFixed()) {
  UpdateUserClipBox();
}

void GState::ConcatMatrix(const WideMatrix& matrix) {
  last_matrix_ = matrix;
  // Saved before ctm_ is overwritten, since PlacePoint maps by the last matrix and then by this
  // one.
  ctm_before_last_ = ctm_;
  ctm_ = WideMatrixConcat(matrix, ctm_);
  narrow_ctm_ = ctm_.Narrow();
  ctm_fits_ = ctm_.FitsFixed();
  UpdateUserClipBox();
}

void GState::SetDeviceClipBox(const IntRect& box) {
  device_clip_box_ = box;
  UpdateUserClipBox();
}

// An inverse in 16.16 would be off by many pixels under a strong magnification, and cull what shows.
void GState::UpdateUserClipBox() {
  const double a = ctm_.a.ToDouble(), b = ctm_.b.ToDouble(), c = ctm_.c.ToDouble(), d = ctm_.d.ToDouble();
  const double determinant = a * d - b * c;
  const IntRect& box = device_clip_box_;
  if (box.IsEmpty() || determinant == 0) {
    // An empty box at zero lets no path pass IsPathVisible. A matrix without an inverse gives no
    // bounds to cull by, so everything passes.
    user_clip_box_ = box.IsEmpty() ? Rect<WideFixed>{} : kEverywhere;
    widest_hairline_ = kLeastStep;
    return;
  }

  const double scale = 1 / determinant;
  const double half_width = box.Width() / 2.0, half_height = box.Height() / 2.0;
  const double x = box.x0 + half_width - ctm_.e.ToDouble(), y = box.y0 + half_height - ctm_.f.ToDouble();
  // Maps the middle of the clip back, and then its half sizes by absolute values, which bounds a
  // turned box as well. At a scale of 2 without translation, a clip from 0 to 100 has its middle
  // at 25 and a reach of 0.5 * 52 = 26, so it spans about -1 to 51.
  const double centre_x = (d * x - c * y) * scale, centre_y = (a * y - b * x) * scale;
  const auto reach = [&](double by_x, double by_y) {
    return std::abs(by_x * scale) * (half_width + kCullingMargin) +
           std::abs(by_y * scale) * (half_height + kCullingMargin) + kLeastStep.ToDouble();
  };
  const double reach_x = reach(d, c), reach_y = reach(b, a);
  user_clip_box_ = {WideFixed::FromDouble(centre_x - reach_x), WideFixed::FromDouble(centre_y - reach_y),
                    WideFixed::FromDouble(centre_x + reach_x), WideFixed::FromDouble(centre_y + reach_y)};

  // An upper bound on a pixel's length in user space, not the length itself: a scale of 2 gives 1
  // rather than 0.5. Too large a value only culls less.
  const double longest_pixel = (std::abs(a) + std::abs(b) + std::abs(c) + std::abs(d)) * std::abs(scale);
  widest_hairline_ = std::max(Fixed16_16::FromDouble(kHairlinePixels * longest_pixel), kLeastStep);
}

bool GState::IsPathVisible(const FixedRect& bounds, const PathFrame& frame, bool stroked) const {
  const WidePoint low = frame.ToUser({bounds.x0, bounds.y0});
  const WidePoint high = frame.ToUser({bounds.x1, bounds.y1});
  const WideFixed widest = std::max(given_line_.width, WideFixed::From(widest_hairline_));
  // A mitred corner reaches up to half the width times the miter limit: 20 for a width of 4 and a
  // limit of 10. Under a low limit, the corner of a square cap reaches further.
  const WideFixed reach =
      stroked ? WideFixed::FromRaw(widest.raw >> 1) * WideFixed::From(std::max(line.miter_limit, kCapReach))
              : WideFixed();
  const Rect<WideFixed>& clip = user_clip_box_;
  // Boxes that only touch do not meet, so the fill of a straight line shows nothing.
  return std::max(low.x - reach, clip.x0) < std::min(high.x + reach, clip.x1) &&
         std::max(low.y - reach, clip.y0) < std::min(high.y + reach, clip.y1);
}

void GState::SetLineWidth(WideFixed width) {
  // The wide width survives where the narrow one saturates: 40000 stays 40000 here, but `line`
  // gets just under 32768.
  given_line_.width = width;
  line.width = width.Narrow();
}

void GState::SetDash(const content::DashPattern& dash) {
  given_line_.dashes.Assign(dash.lengths);
  given_line_.dash_phase = dash.phase;
  line.dashes.Clear();
  for (const WideFixed length : dash.lengths) line.dashes.PushBack(length.Narrow());
  line.dash_phase = dash.phase.Narrow();
}

// Width and dashes go through their setters so that both copies change together. The font needs
// the font cache, and GStateConsumer::SetExtGState sets it after this call.
void GState::Apply(const content::ExtGState& parameters) {
  if (parameters.line_width) SetLineWidth(*parameters.line_width);
  SetIfPresent(line.cap, parameters.line_cap);
  SetIfPresent(line.join, parameters.line_join);
  SetIfPresent(line.miter_limit, parameters.miter_limit);
  if (parameters.dash) SetDash(*parameters.dash);
  SetIfPresent(compositing.alpha_is_shape, parameters.alpha_is_shape);
  SetIfPresent(compositing.fill_alpha, parameters.fill_alpha);
  SetIfPresent(compositing.stroke_alpha, parameters.stroke_alpha);
  SetIfPresent(compositing.blend_mode, parameters.blend_mode);
  SetIfPresent(compositing.stroke_overprint, parameters.stroke_overprint);
  SetIfPresent(compositing.fill_overprint, parameters.fill_overprint);
  SetIfPresent(intent, parameters.rendering_intent);
  SetIfPresent(text.knockout, parameters.text_knockout);
}

void GState::SetFont(const text::PDFFontRef& font, Fixed16_16 size) {
  font_ = font;
  text.font_size = size;
}

}  // namespace qv::pdf::render
