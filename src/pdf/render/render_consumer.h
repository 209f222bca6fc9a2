#pragma once

#include "im/raster_painter.h"
#include "pdf/render/color_scope.h"
#include "pdf/render/gstate_consumer.h"
#include "pdf/render/render_target.h"
#include "pdf/render/solid_color_cache.h"

namespace qv::im {
class TextClipCollector;
}

namespace qv::pdf::render {

class ImageReader;
struct PlacedPath;

/// Paints a display list into a render target.
///
///     RenderConsumer consumer(ctx, target, list.Record());
///     PlayDisplayList(list, consumer);
///
/// Any error ends the drawing and leaves what has been painted. A pixel does not depend on the bounds of the
/// group, so a page may be drawn in bands.
class RenderConsumer : public GStateConsumer {
 public:
  /// `record` is that of the list to be played. May yield.
  RenderConsumer(AppContext& ctx, const RenderTarget& target, const content::ContentRecord& record);

  void SetExtGState(const content::ExtGState& parameters) final;
  bool IsPathVisible(const FixedRect& bounds, const PathFrame& frame, bool stroke) final {
    return State().IsPathVisible(bounds, frame, stroke);
  }
  void PaintPath(content::DLReplayCursors& cursors, const content::PaintedPath& path) final;
  void DrawImageXObject(std::string_view name) final;
  void DrawInlineImage(const content::InlineImage& image) final;
  void DrawShading(const store::Object& shading) final;
  void BeginTextObject(content::DLSegment& segment, content::DLReplayCursors& cursors,
                       content::TextObjectStart start) final;
  void PassOver() final { target_.listener.OnEvent(kPassedOverEvent); }
  void ShowText(store::ByteSpan text, content::TextPositionRecord& position) final;
  void ShowTextArray(std::span<const store::Value> elements, content::TextPositionRecord& position) final;
  void EndTextObject(content::DLSegment& segment, content::DLReplayCursors& cursors) final;
  /// A drawing keeps no count of entries.
  void AfterEntry(EntryKind /*kind*/) final {}

 private:
  // Marks, in render_consumer.cpp.

  /// Composites a coverage in one of the state's colours, at its alpha, within the clip.
  void PaintCoverage(im::PlaneWalkerGroup& walkers, im::RasterPainter& coverage, PaintRole role);
  void ReportTransparency(PaintRole role);
  /// Adds to what the next `NotifyPainted` will report.
  void AccumulatePainted(const IntRect& painted);
  /// Counts a mark, reports it, and yields.
  void EndMark();

  // Colour, in render_consumer.cpp too. A source is only good within `band`, which should be that of the
  // mark.

  im::RasterPainter& MakeColorSourcePainter(im::PlaneWalkerGroup& walkers, PaintRole role,
                                            const IntRect& band);
  /// The components alone, which in a Pattern space are those of the underlying space.
  im::RasterPainter& MakeSolidPainter(im::PlaneWalkerGroup& walkers, PaintRole role);
  ColorScope ColorsWithin(const content::Resources& resources) {
    return {resources, GetColorSpaceContext(), State().intent};
  }

  // Images, in image_marks.cpp. These return what they have painted.

  IntRect PaintXObject(const store::Dictionary& xobject);
  IntRect PaintImage(ImageReader& image, ImageReader* mask);
  /// Runs the drawing of an image, and reports it as left out if it raises what an image alone may cost.
  void LeaveOutIfFailed(FunctionRef<void()> draw);

  // Shadings and patterns, in pattern_marks.cpp.

  im::RasterPainter& MakePatternPainter(im::PlaneWalkerGroup& walkers, PaintRole role, const IntRect& band,
                                        const store::Dictionary& pattern);
  im::RasterPainter& MakeTilingPatternPainter(im::PlaneWalkerGroup& walkers, PaintRole role,
                                              const IntRect& band, const store::Dictionary& pattern,
                                              const WideMatrix& matrix);
  /// Draws one cell from the initial state into a group of its own. Its events reach the listener, but its
  /// marks are neither counted nor reported.
  void RenderPatternCell(content::DisplayList& list, im::TransparencyGroup& group, const Matrix& matrix,
                         const PathFrame& content, const IntRect& clip);

  // Paths, in path_marks.cpp.

  void FillPath(PathRange path, const Matrix& matrix, FillRule rule, PaintRole role);
  void StrokePath(const PlacedPath& path);
  /// `outline` is room to work in, empty before and after.
  void StrokeSubpath(PathRange subpath, const im::StrokeParams& line, const Matrix& matrix,
                     PathPoints& outline);

  // Clips, in clipping.cpp. A clip lasts for the rest of its segment, which is therefore played from here.

  void ApplyClip(content::DLReplayCursors& cursors, const content::PaintedPath& path);
  im::ClipRegion IntersectWithPath(const im::ClipRegion& region, PathRange path, const PathFrame& frame,
                                   FillRule rule);
  void PlayClipped(const im::ClipRegion& region, content::DLSegment& segment,
                   content::DLReplayCursors& cursors);
  /// Within the region, and its bounds as the state's clip box.
  void PlayWithin(const im::ClipRegion& region, FunctionRef<void()> play);
  void ClipToFormBox(const Rect<WideFixed>& box, FunctionRef<void()> play) final;
  im::ClipRegion IntersectWithBox(const Rect<WideFixed>& box, WidePoint extent);

  // Text, in text_marks.cpp.

  /// Passes over text that an earlier replay has shown to lie elsewhere, or that has no glyphs to draw.
  bool SkipTextEntry(const content::TextPositionRecord& position);
  void ShowGlyphRun(const GlyphRunState& run, content::TextPositionRecord& position);
  /// The record is in the frame of the run; see `GlyphRunState`.
  bool IsTextVisible(const content::TextPositionRecord& position, WidePoint frame_origin);
  void DrawGlyphRun(const GlyphRunState& run);
  /// The coverage of glyphs within the clip's bounds, or of the bar that stands for them.
  im::RasterPainter& ComposeTextPainter(im::PlaneWalkerGroup& walkers, const GlyphRunState& run,
                                        im::GlyphPlacementList glyphs);
  void FillGlyphs(const GlyphRunState& run, im::GlyphPlacementList glyphs);
  void StrokeGlyphs(const GlyphRunState& run, im::GlyphPlacementList glyphs);

  RenderTarget target_;
  im::ClipRegion clip_;  ///< Never reaches beyond the group.
  IntRect dirty_;
  std::array<SolidColorCache, 2> solid_colors_;  ///< By role.
  im::TextClipCollector* text_clip_ = nullptr;   ///< That of the text object being played.
};

}  // namespace qv::pdf::render
