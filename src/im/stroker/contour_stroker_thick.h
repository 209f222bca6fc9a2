#pragma once

#include <optional>

#include "im/stroker/offset_curve.h"
#include "im/stroker/stroke_output.h"

namespace qv::im::stroker::stroker_detail {

/// Outlines a solid contour: out along its left side, and back along its right, which is the left of its
/// reverse.
///
/// The outline is filled by the non-zero rule, so it may overlap itself freely as long as it always winds the
/// same way. That is why the inside of a corner can simply go through the centre line. All of this happens in
/// the space where the job's pen is round.
class ContourStrokerThick {
 public:
  ContourStrokerThick(StrokeJob& job, StrokeOutput& out);

  void StrokeContour(const ContourRange& contour);

 private:
  enum class Side { Left, Right };

  /// A piece of border with what its joins need to know.
  struct Piece : OffsetPiece {
    bool from_line;
    bool starts_at_vertex;
    bool ends_at_vertex;
  };

  /// What a join needs of the piece before it, which is far less than the piece.
  struct PieceEnd {
    Vector2 border_start;
    Vector2 border_end;
    Vector2 center;
    bool from_line;
    bool at_vertex;
  };

  void MapToPenSpace(StrokeSegment& segment) const {
    if (job_.to_pen.is_identity) return;
    for (Vector2* p : {&segment.curve.p0, &segment.curve.p1, &segment.curve.p2, &segment.curve.p3}) {
      *p = job_.to_pen(*p);
    }
  }

  /// Continues the outline, or starts one, along a whole side. Returns false when the contour has no length.
  bool OffsetSide(const ContourRange& contour, Side side);
  void OffsetSegment(const StrokeSegment& segment);
  void AddPiece(const Piece& piece);
  void CloseOutline();

  /// `may_trim` allows the join to start the next piece elsewhere on its line.
  void Join(const Piece& next, bool may_trim);
  void InnerJoin(const Piece& next, bool may_trim);
  void MiterJoin(const Piece& next, Vector2 from, Vector2 to, bool may_trim);
  void RoundJoin(Vector2 center, Vector2 from, Vector2 to);

  /// Goes from center + radius round the end of the line to center − radius.
  void EndCap(Vector2 center, Vector2 radius);
  void SingleLineStroke(const StrokeSegment& line);
  void DotCap(Vector2 center);

  StrokeJob& job_;
  StrokeOutput& out_;
  double radius_squared_;

  std::optional<Piece> first_;    ///< Of the outline being written.
  std::optional<PieceEnd> last_;  ///< Of the side being written.
};

}  // namespace qv::im::stroker::stroker_detail
