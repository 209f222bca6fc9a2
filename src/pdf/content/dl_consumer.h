// DLConsumer: what a display list is played into, operation by operation.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "pdf/content/content_record.h"
#include "pdf/content/dl_format.h"
#include "pdf/content/ext_gstate.h"
#include "pdf/content/graphics_parameters.h"
#include "pdf/content/inline_image.h"
#include "pdf/content/text_entries.h"
#include "runtime/wide_matrix.h"

namespace qv::pdf::content {

class DLReplayCursors;
struct DLSegment;

/// The path of a painting operator.
struct PaintedPath {
  PathRange points;  ///< A long path that is not visible is not read, and has none.
  bool visible;      ///< What `IsPathVisible` has just answered.
  PathUse use;
  PathFrame frame;  ///< Where the points lie in user space.
};

/// What a display list is played into: the page renderer, the text extractors.
///
/// Names, spans and points are lent for the length of the call, and so is whatever the consumer allocates in
/// the fiber's arena: a frame is open around each record. An error that an operation raises ends the replay.
class DLConsumer {
 public:
  /// The content whose resources apply now.
  virtual const ContentRecord& GetContentRecord() = 0;

  virtual void SetExtGState(const ExtGState& state) = 0;

  /// q: the consumer saves its state, plays the segment with `render::PlaySegment`, and restores the state.
  virtual void GSave(DLSegment& segment, DLReplayCursors& cursors) = 0;

  virtual void BeginMarkedContent() = 0;
  /// BDC whose property list has an ActualText, the text string as written; EMC ends it as it ends the others.
  virtual void BeginActualText(store::ByteSpan text) = 0;
  virtual void EndMarkedContent() = 0;
  virtual void SetRenderingIntent(RenderingIntent intent) = 0;

  /// The name is that of a family or of a resource, for the consumer to resolve. The operators g, rg and k
  /// arrive as "DeviceGray", "DeviceRGB" or "DeviceCMYK" and then `SetColor`.
  virtual void SetColorSpace(PaintRole role, std::string_view name) = 0;
  virtual void SetColor(PaintRole role, std::span<const Fixed16_16> components,
                        std::optional<std::string_view> pattern_name) = 0;

  virtual void ConcatMatrix(const WideMatrix& matrix) = 0;
  virtual void SetLineWidth(WideFixed width) = 0;
  virtual void SetLineCap(LineCap cap) = 0;
  virtual void SetLineJoin(LineJoin join) = 0;
  virtual void SetMiterLimit(Fixed16_16 limit) = 0;
  virtual void SetDash(const DashPattern& dash) = 0;
  virtual void SetFlatness(Fixed16_16 flatness) = 0;

  /// Whether anything inside a box of user space, given in a frame, may show. The box of a straight line has
  /// no area.
  virtual bool IsPathVisible(const FixedRect& bounds, const PathFrame& frame, bool stroke) = 0;

  /// A consumer that clips plays the rest of `cursors.Segment()` before it returns.
  virtual void PaintPath(DLReplayCursors& cursors, const PaintedPath& path) = 0;

  /// The box has its corners in the order of the file.
  virtual void DrawForm(std::string_view name, const WideMatrix& matrix, const Rect<WideFixed>& bbox) = 0;
  virtual void DrawImageXObject(std::string_view name) = 0;
  virtual void DrawInlineImage(const InlineImage& image) = 0;
  virtual void DrawShading(const store::Object& shading) = 0;

  virtual void SetCharSpacing(Fixed16_16 spacing) = 0;
  virtual void SetWordSpacing(Fixed16_16 spacing) = 0;
  /// 1.0 is the normal width.
  virtual void SetHorizontalScaling(Fixed16_16 scale) = 0;
  virtual void SetLeading(Fixed16_16 leading) = 0;
  virtual void SetTextRenderingMode(TextRenderingMode mode) = 0;
  virtual void SetTextRise(Fixed16_16 rise) = 0;
  virtual void MoveTextPosition(WidePoint offset, bool set_leading) = 0;
  virtual void SetTextMatrix(const WideMatrix& matrix) = 0;
  virtual void NextLine() = 0;
  virtual void SetFont(Fixed16_16 size, std::string_view name) = 0;
  virtual void ShowText(store::ByteSpan text, TextPositionRecord& position) = 0;
  /// Each element is a string or a real.
  virtual void ShowTextArray(std::span<const store::Value> elements, TextPositionRecord& position) = 0;
  /// Text that optional content hides, as a TJ of its strings: it moves the text matrix past itself, and
  /// neither shows, nor clips, nor is read.
  virtual void PassHiddenText(std::span<const store::Value> elements) = 0;

  /// BT: the consumer plays the segment with `render::PlaySegment`. The object has been parsed to its end by
  /// now. One that has no end arrives empty, and its records follow in the segment around it.
  virtual void BeginTextObject(DLSegment& segment, DLReplayCursors& cursors, TextObjectStart start) = 0;

  /// Where the content had an operator that made no sense, which the list left out with its operands.
  virtual void PassOver() = 0;

 protected:
  ~DLConsumer() = default;
};

}  // namespace qv::pdf::content
