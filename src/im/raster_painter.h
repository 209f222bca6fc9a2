#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "im/plane.h"
#include "runtime/app_context.h"
#include "runtime/transient_heap.h"

namespace qv::im {

class PlaneWalkerGroup;

/// Anything that yields pixels a row at a time: the coverage of a path or of glyphs, a colour, an image, a
/// shading, or a composition of other painters.
///
/// A row is walked in runs. SetX names a column, and the painter answers with the planes that hold its pixels
/// from there, and with the column up to which that stays so. Where it can, it answers with kFullPlane or
/// kEmptyPlane, which lets its user skip the work. Produce then computes the part of the run that is needed.
///
/// Rows are visited downwards and columns rightwards, and any may be skipped. Painters live in their group's
/// arena or on the stack, and are never deleted through this class.
class RasterPainter {
 public:
  RasterPainter(const RasterPainter&) = delete;
  RasterPainter& operator=(const RasterPainter&) = delete;

  /// Outside this rectangle the painter counts as empty, and need not be able to produce anything.
  const IntRect& Bounds() const { return bounds_; }

  virtual void SetRow(int32_t /*y*/) {}

  /// Moves to the run that holds column x of the current row, and describes it with SetSpan.
  virtual void SetX(int32_t /*x*/) {}

  /// Makes Planes() readable over `run`, which starts at the current column and ends by NextChangeX().
  virtual void Produce(PixelRun /*run*/) {}

  const PlaneSet& Planes() const { return *planes_; }

  /// The first column, right of the current one, at which Planes() may change; kEndOfRow if it never does.
  int32_t NextChangeX() const { return next_change_x_; }

  /// Whether Planes() is the same set everywhere, and known before the walk begins.
  bool HasFixedPlanes() const { return has_fixed_planes_; }

 protected:
  /// For a painter that needs neither SetRow nor SetX. `planes` must live as long as it does.
  constexpr RasterPainter(const PlaneSet& planes, const IntRect& bounds)
      : planes_(&planes), bounds_(bounds), has_fixed_planes_(true) {}

  /// For a painter that `walkers` is to move. It starts out empty.
  explicit RasterPainter(PlaneWalkerGroup& walkers);

  ~RasterPainter() = default;

  void SetBounds(const IntRect& bounds) { bounds_ = bounds; }

  void SetSpan(const PlaneSet& planes, int32_t next_change_x = kEndOfRow) {
    planes_ = &planes;
    next_change_x_ = next_change_x;
  }

 private:
  friend class PlaneWalkerGroup;

  const PlaneSet* planes_ = &kEmptyPlanes;
  RasterPainter* next_walker_ = nullptr;
  IntRect bounds_ = kUnboundedRect;
  int32_t next_change_x_ = kEndOfRow;
  bool has_fixed_planes_ = false;
};

/// The painters of one drawing operation, moved together in the order of their construction, so that a
/// composition finds its inputs in place. It is walked once. What it allocates goes with the heap's frame,
/// which the caller opens around the operation.
class PlaneWalkerGroup {
 public:
  PlaneWalkerGroup(AppContext& ctx, TransientHeap& heap) : ctx_(ctx), heap_(heap) {}
  explicit PlaneWalkerGroup(AppContext& ctx) : PlaneWalkerGroup(ctx, ctx.Arena()) {}
  PlaneWalkerGroup(const PlaneWalkerGroup&) = delete;
  PlaneWalkerGroup& operator=(const PlaneWalkerGroup&) = delete;

  AppContext& Context() const { return ctx_; }
  TransientHeap& Heap() const { return heap_; }

  /// Builds a painter, or something that a painter needs, in the arena.
  template <typename T, typename... Args>
  T& New(Args&&... args) {
    return *heap_.New<T>(std::forward<Args>(args)...);
  }

  void SetRow(int32_t y) {
    for (RasterPainter* painter = first_; painter; painter = painter->next_walker_) painter->SetRow(y);
  }

  void SetX(int32_t x) {
    for (RasterPainter* painter = first_; painter; painter = painter->next_walker_) painter->SetX(x);
  }

  /// Cuts `columns`, which lie in the current row, into the runs of `painter`, and calls visit(PixelRun) with
  /// every painter positioned at the start of each. Producing the run is up to the visitor.
  template <typename Visitor>
  void ForEachRun(const RasterPainter& painter, PixelRun columns, Visitor&& visit) {
    for (int32_t x = columns.x0; x < columns.x1;) {
      SetX(x);
      const int32_t end = std::min(columns.x1, painter.NextChangeX());
      visit(PixelRun{columns.y, x, end});
      x = end;
    }
  }

 private:
  friend class RasterPainter;

  AppContext& ctx_;
  TransientHeap& heap_;
  RasterPainter* first_ = nullptr;
  RasterPainter** end_ = &first_;
};

inline RasterPainter::RasterPainter(PlaneWalkerGroup& walkers) {
  *std::exchange(walkers.end_, &next_walker_) = this;
}

}  // namespace qv::im
