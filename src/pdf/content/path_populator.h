#pragma once

#include "pdf/content/content_parser.h"
#include "pdf/content/path_builder.h"

namespace qv::pdf::content {

/// Reads paths again from content that has been parsed before, for a display list that did not keep them.
class PathPopulator final : private ContentParserClient {
 public:
  PathPopulator(AppContext& ctx, const data_io::StreamRef& content) : parser_(ctx, content, *this) {}

  /// Appends the points of the first path that is painted after the offset. It only moves forwards: an offset
  /// that it has passed gives none. Raises `Unsupported` for an inline image within the path.
  void ParseFrom(int64_t offset, PathPoints& points);

 private:
  void MoveTo(WidePoint p) override { BeginSubpath().MoveTo(p); }
  void LineTo(WidePoint p) override { path_->LineTo(p); }
  void CurveTo(WidePoint control1, WidePoint control2, WidePoint end) override {
    path_->CurveTo(control1, control2, end);
  }
  void CurveFromCurrentPoint(WidePoint control2, WidePoint end) override {
    path_->CurveTo(path_->CurrentPoint(), control2, end);
  }
  void ClosePath() override { path_->Close(); }
  void Rectangle(WidePoint corner, WidePoint extent) override { BeginSubpath().Rectangle(corner, extent); }
  void Clip(FillRule) override { constructing_ = false; }
  bool PaintPath(bool, std::optional<FillRule>) override { return false; }
  bool DrawInlineImage(const store::Dictionary& dictionary, data_io::BufferedStream&) override {
    ThrowError(dictionary.Context(), RuntimeCode::Unsupported);
  }

  PathBuilder& BeginSubpath();

  ContentParser parser_;
  std::optional<PathBuilder> path_;
  bool constructing_ = false;
};

}  // namespace qv::pdf::content
