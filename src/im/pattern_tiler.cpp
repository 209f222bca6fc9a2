/*
 * Draws the cells of a tiling pattern into a buffer, then returns a painter that reads the buffer.
 * PlanPatternCell decides the way: if it returns a cell, RepeatCell draws one raster and has a
 * sampler repeat it, else DrawDirectly fills a buffer the size of the band. Both draw through
 * RenderPatternCells, with their own matrix and area.
 */
#include "im/pattern_tiler.h"

#include "im/image_painters.h"
#include "im/image_sampler.h"
#include "im/painters.h"
#include "im/raster_margins.h"

namespace qv::im {
namespace {

/// Clears `area` of the buffer and draws every cell that reaches into it. A large box with a small step makes
/// many cells reach in, each of which is drawn, yielding in between.
void RenderPatternCells(AppContext& ctx, const TilingPattern& pattern, const Matrix& matrix,
                        PixelBuffer& buffer, const IntRect& area, PatternCellRenderer render_cell) {
  TransientHeap::Frame frame(ctx.Arena());
  TransparencyGroup group(ctx, ctx.Arena(), area, buffer, IsolatedBackdrop());
  ForEachLatticeCell(pattern, matrix, area, [&](const Matrix& cell_matrix) {
    // Releases what each cell allocates before the next, so arena use does not grow with the
    // number of cells.
    TransientHeap::Frame cell_frame(ctx.Arena());
    const IntRect clip =
        IntersectRect(FixedRectToIntRect(TransformRectBounds(pattern.bbox, cell_matrix)), area);
    if (!clip.IsEmpty()) render_cell(group, cell_matrix, clip);
    YieldIfAllowed(ctx);
  });
}

RasterPainter& DrawDirectly(PlaneWalkerGroup& walkers, const IntRect& band, const TilingPattern& pattern,
                            PatternCellRenderer render_cell) {
  // Comes from the walkers' heap because the returned painter reads its planes after this function
  // ends.
  auto& buffer = walkers.New<PixelBuffer>(walkers.Context(), walkers.Heap(), band, pattern.Layout());
  RenderPatternCells(walkers.Context(), pattern, pattern.matrix, buffer, band, render_cell);
  return MakeFastPixelBufferPainter(walkers, buffer.ReadPlanes(), band);
}

RasterPainter& RepeatCell(PlaneWalkerGroup& walkers, const IntRect& band, const TilingPattern& pattern,
                          const PatternCell& cell, PatternCellRenderer render_cell) {
  // Rounding to 16.16 can cost a planned matrix its inverse even if the pattern's own has one: a
  // scale of 0.001 over a density of 800 becomes 0.
  if (!TryMatrixInverse(cell.to_device) || !TryMatrixInverse(cell.to_raster)) return MakeEmptyPainter();
  AppContext& ctx = walkers.Context();
  // The cubic filter also reads pixels around the one it samples, so the buffer is sized for its
  // reach and not just for the cell.
  const IntRect sampled =
      SampledSourceRect(cell.bounds, FilterMode::Cubic16, SamplerScaleFromMatrix(cell.to_device));
  auto& buffer = walkers.New<PixelBuffer>(ctx, walkers.Heap(), sampled, pattern.Layout());
  // Neighbours are drawn too where they reach in: with a box 30 wide and a step of 20, the cell to
  // the left covers the first half of this one. ExtendCellByTiling must follow, as it works from
  // the finished pixels.
  RenderPatternCells(ctx, pattern, cell.to_raster, buffer, cell.bounds, render_cell);
  ExtendCellByTiling(buffer, cell.bounds, cell.step);

  using Channels = ImageSamplerRasterPainter::Channels;
  const SamplerRequest request{cell.to_device, buffer, cell.bounds, band, std::nullopt, cell.step};
  return walkers.New<ImageSamplerRasterPainter>(
      MakePatternImageSampler(ctx, walkers.Heap(), request),
      pattern.uncolored ? Channels::Mask : Channels::OpacityAndColor);
}

}  // namespace

RasterPainter& MakePatternTiler(PlaneWalkerGroup& walkers, const IntRect& band, const TilingPattern& pattern,
                                PatternCellRenderer render_cell) {
  if (band.IsEmpty() || pattern.IsDegenerate()) return MakeEmptyPainter();
  const std::optional<PatternCell> cell = PlanPatternCell(pattern);
  return cell ? RepeatCell(walkers, band, pattern, *cell, render_cell)
              : DrawDirectly(walkers, band, pattern, render_cell);
}

}  // namespace qv::im
