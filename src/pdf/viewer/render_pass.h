// One drawing of an area of a visible page, copied to the back buffer as it goes.
#pragma once

#include "im/transparency_group.h"
#include "pdf/viewer/visible_page.h"
#include "runtime/deadline.h"

namespace qv::pdf::viewer {

/// Draws an area of a visible page once, into a buffer of its own, and copies it to the back buffer as it
/// grows: after a tenth of a second, then every fifth of a second, and at the end.
class RenderPass {
 public:
  /// Raises `OutOfMemory`.
  RenderPass(AppContext& ctx, VisiblePage& page, const IntRect& area);

  /// Raises `kStalePage`, and the error of a page that ends early once it has shown what came before.
  void Run();

 private:
  void RenderPage();
  void ReportProgress(int32_t marks, const IntRect& painted);
  void FinalReport(int32_t generation);
  void Show(int32_t generation);

  /// Shows what was drawn before an error, and makes that the page's goal.
  void FinishEarly(const ErrorRecord& error);

  AppContext& ctx_;
  VisiblePage& page_;
  TransientHeap::Frame frame_;
  im::PageBackdrop paper_;
  IntPoint corner_;  ///< The page's pixel at the origin of the group.
  im::PixelBuffer pixels_;
  im::TransparencyGroup group_;

  int32_t generation_ = 0;
  int32_t last_blitted_generation_ = 0;
  IntRect painted_;  ///< What may differ from the back buffer.
  Deadline next_copy_;
};

}  // namespace qv::pdf::viewer
