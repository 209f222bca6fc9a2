#pragma once

#include "pdf/viewer/page_layout.h"
#include "runtime/function_ref.h"

namespace qv::pdf::viewer {

/// What the parts of a view ask of the view that keeps them in step: its layout, changes to it made as one
/// update, and drawing under the library lock. `PageViewContext` is the one that there is; its header says
/// what each call raises and when it redraws.
class ViewUpdates {
 public:
  /// The layout as it was last worked out, and as it is with every change so far.
  virtual const PageLayout& Layout() const = 0;
  virtual const PageLayout& UpdateLayout() = 0;

  /// Makes several changes as one: nothing is redrawn or shown until the outermost update ends.
  virtual void Update(FunctionRef<void()> changes) = 0;

  /// An update that changes what the layout is asked for.
  virtual void ChangeLayout(FunctionRef<void(LayoutSettings&)> change) = 0;

  /// Has every visible page drawn again.
  virtual void ForceFullRedraw() = 0;

  /// Waits for the library lock, lets `draw` change the back buffer, and shows the result. For fibers only.
  virtual void DrawUnderLock(FunctionRef<void()> draw) = 0;

 protected:
  ~ViewUpdates() = default;
};

}  // namespace qv::pdf::viewer
