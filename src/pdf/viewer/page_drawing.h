#pragma once

#include "im/stroke_params.h"
#include "im/transparency_group.h"
#include "pdf/content/display_list.h"
#include "pdf/viewer/page_surroundings.h"
#include "runtime/packed_point.h"

namespace qv::pdf::viewer {

/// Draws one page of a view into a group: its content, then its annotations. All of it yields, and raises
/// what the page, the renderer and the report raise.
class PageDrawing {
 public:
  /// Called after each mark with the number of marks so far and the pixels that the last may have changed.
  using Report = FunctionRef<void(int32_t marks, const IntRect& painted)>;

  /// `orientation` turns the page as it is shown; `device_matrix` includes that turn and maps the page's
  /// space less `origin` (`GeometryRecord::origin`) to the group's pixels.
  PageDrawing(AppContext& ctx, const PageSurroundings& surroundings, im::TransparencyGroup& group,
              const Matrix& orientation, const WideMatrix& device_matrix, WidePoint origin, Report report)
      : ctx_(ctx),
        surroundings_(surroundings),
        group_(group),
        orientation_(orientation),
        device_matrix_(device_matrix),
        origin_(origin),
        report_(report) {}

  const Matrix& Orientation() const { return orientation_; }
  const WideMatrix& DeviceMatrix() const { return device_matrix_; }
  WidePoint Origin() const { return origin_; }

  void DrawPage(int32_t index);

  /// For annotations. The matrix leads to the page's space less `Origin`, in which the path is given. The
  /// form is clipped to its box, of its own space; an empty box clips nothing.
  void DrawForm(const store::Dictionary& form, const Matrix& matrix, const FixedRect& box);
  void Stroke(PathRange path, const im::StrokeParams& line, im::DeviceColor color);

 private:
  void PlayPage(content::DisplayList& list, const WideMatrix& matrix, WidePoint origin,
                const IntRect& clip = kUnboundedRect);

  AppContext& ctx_;
  const PageSurroundings& surroundings_;
  im::TransparencyGroup& group_;
  Matrix orientation_;
  WideMatrix device_matrix_;
  WidePoint origin_;
  Report report_;
  int32_t marks_ = 0;
};

}  // namespace qv::pdf::viewer
