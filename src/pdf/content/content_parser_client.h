#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "data_io/buffered_stream.h"
#include "pdf/content/graphics_parameters.h"
#include "pdf/store/object.h"
#include "pdf/store/value_stack.h"
#include "runtime/packed_point.h"
#include "runtime/wide_matrix.h"

namespace qv::pdf::content {

/// Gives the operators of a content stream their meaning; each does nothing unless it is overridden.
///
/// Operands arrive checked for type and range, and are lent for the call. Those of user space (matrices,
/// points, text positions, widths and dashes) keep their value; the others saturate at 16.16. The operators
/// that paint or nest return whether the parse goes on.
class ContentParserClient {
 public:
  // Graphics state: q Q cm w J j M d ri i gs
  virtual bool Save() { return true; }
  virtual bool Restore() { return true; }
  virtual void ConcatMatrix(const WideMatrix&) {}
  virtual void SetLineWidth(WideFixed) {}
  virtual void SetLineCap(LineCap) {}
  virtual void SetLineJoin(LineJoin) {}
  virtual void SetMiterLimit(Fixed16_16) {}
  virtual void SetDash(std::span<const store::Value> /*lengths*/, WideFixed /*phase*/) {}
  virtual void SetRenderingIntent(std::string_view) {}
  virtual void SetFlatness(Fixed16_16) {}
  virtual void SetExtGState(std::string_view) {}

  // Paths: m l c v y h re, W W*, and the painting operators
  virtual void MoveTo(WidePoint) {}
  virtual void LineTo(WidePoint) {}
  virtual void CurveTo(WidePoint /*control1*/, WidePoint /*control2*/, WidePoint /*end*/) {}
  virtual void CurveFromCurrentPoint(WidePoint /*control2*/, WidePoint /*end*/) {}
  virtual void ClosePath() {}
  virtual void Rectangle(WidePoint /*corner*/, WidePoint /*extent*/) {}
  virtual void Clip(FillRule) {}
  virtual bool PaintPath(bool /*stroke*/, std::optional<FillRule> /*fill*/) { return true; }

  // Objects: Do BI sh
  virtual bool DrawXObject(std::string_view) { return true; }
  /// The input stands at the first byte of the data. The client consumes them, and the EI after them.
  virtual bool DrawInlineImage(const store::Dictionary&, data_io::BufferedStream&) = 0;
  virtual bool DrawShading(std::string_view) { return true; }

  // Colour: CS cs, G g RG rg K k, SC sc SCN scn. The client takes the operands that it needs.
  virtual void SetColorSpace(PaintRole, std::string_view) {}
  virtual void SetDeviceColor(PaintRole, DeviceSpace, store::ValueStack&) {}
  virtual void SetColor(PaintRole, bool /*may_name_pattern*/, store::ValueStack&) {}

  // Text: BT ET Tc Tw Tz TL Tf Tr Ts Td TD Tm T* Tj TJ ' "
  virtual bool BeginText() { return true; }
  virtual bool EndText() { return true; }
  virtual void SetCharSpacing(Fixed16_16) {}
  virtual void SetWordSpacing(Fixed16_16) {}
  /// As a fraction, not a percentage.
  virtual void SetHorizontalScaling(Fixed16_16) {}
  virtual void SetLeading(Fixed16_16) {}
  virtual void SetFont(std::string_view, Fixed16_16 /*size*/) {}
  virtual void SetTextRenderingMode(TextRenderingMode) {}
  virtual void SetTextRise(Fixed16_16) {}
  virtual void MoveText(WidePoint) {}
  virtual void MoveTextSetLeading(WidePoint) {}
  virtual void SetTextMatrix(const WideMatrix&) {}
  virtual void NextLine() {}
  virtual void ShowText(store::ByteSpan) {}
  virtual void ShowTextArray(std::span<const store::Value>) {}
  virtual void NextLineAndShowText(store::ByteSpan) {}
  virtual void NextLineAndShowTextWithSpacing(Fixed16_16 /*word*/, Fixed16_16 /*character*/,
                                              store::ByteSpan) {}

  // Marked content: BMC BDC EMC, and MP DP as a pair of both. The tag is empty, and there are no properties,
  // where the operands are not a name and a name or a dictionary; `FindPropertyList` finds the properties.
  virtual bool BeginMarkedContent(std::string_view /*tag*/, const store::Value* /*properties*/) {
    return true;
  }
  virtual bool EndMarkedContent() { return true; }

 protected:
  ~ContentParserClient() = default;
};

}  // namespace qv::pdf::content
