#pragma once

#include "im/stroker/contour_stroker_thick.h"

namespace qv::im::stroker::stroker_detail {

/// Cuts a contour into the dashes of the job's pattern and has each stroked as an open contour of its own.
///
/// A pattern that cannot be followed or seen gives a solid line: none at all, one with a negative length or
/// next to no period, and on a single segment one whose gaps the caps would close.
class ContourStrokerDashed {
 public:
  ContourStrokerDashed(StrokeJob& job, ContourStrokerThick& inner);

  /// The list is not empty.
  void StrokeContour(const StrokeSegmentList& list);

 private:
  /// A place in the pattern. With an odd number of lengths, dashes and gaps change roles each time round.
  struct Entry {
    size_t index = 0;
    bool is_dash = true;
  };

  Entry Next(Entry entry) const { return {(entry.index + 1) % pattern_.size(), !entry.is_dash}; }
  double Length(Entry entry) const { return pattern_[entry.index].ToDouble(); }
  double GapThreshold(bool has_curves) const;
  bool GapsInvisible(bool has_curves) const;
  void StrokeDashes(const StrokeSegmentList& list);
  void StrokeDash(const ContourRange& dash);

  StrokeJob& job_;
  ContourStrokerThick& inner_;
  std::span<const Fixed16_16> pattern_;
  bool solid_ = true;
  Entry first_entry_;
  double first_length_ = 0;  ///< What the phase leaves of the first entry.
};

}  // namespace qv::im::stroker::stroker_detail
