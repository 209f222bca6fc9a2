// Where the pen leaves room between two words, as typesetters part them.
#pragma once

#include "pdf/render/glyph_run_state.h"

namespace qv::pdf::textextract {

/// Follows the pen over the strings of a page, and tells where a glyph starts apart from where the last one
/// ended: ahead along the line by more than about half a space, or off the line by more than half an em, to
/// another line or column. Typesetters and most writers part words so, and show no space. A move back, as
/// kerning, accents and overprinting make, parts nothing, and neither does the rise of a superscript or a
/// subscript. A glyph ends where its own advance ends, before the character spacing.
///
/// Within one string the pen moves on by the same character spacing after each glyph, so only the ends of
/// strings are compared:
///
///     gaps.BeginRun(run, space);
///     for each string: if (gaps.IsApart(its start)) ...; gaps.EndString(its end);
///     and between its glyphs, if gaps.SpacesEachGlyph()
///
/// Points are in the page's own space. A run whose em has no size is left out of the comparisons.
class WordGaps {
 public:
  /// `space` is the advance of the font's space in ems, or 0 where it has none.
  void BeginRun(const render::GlyphRunState& run, Fixed16_16 space);

  /// Whether a string of the current run that starts at `start` lies apart from where the last one ended.
  bool IsApart(FixedPoint start) const {
    if (!has_last_ || !run_has_size_) return false;
    const FixedPoint move = {FixedSubSat(start.x, last_end_.x), FixedSubSat(start.y, last_end_.y)};
    // Most strings start close to where the last one ended, kerned, and are told apart at once.
    return FixedAddSat(Abs(move.x), Abs(move.y)) > std::min(last_.near, run_.near) && IsFar(move);
  }

  /// Notes where a string of the current run ends, its last character spacing included.
  void EndString(FixedPoint end);

  /// Whether the character spacing of the current run parts each of its glyphs from the next, as some
  /// writers part two words that they show in one string.
  bool SpacesEachGlyph() const { return run_has_size_ && run_.spacing > run_.longest_step; }

 private:
  /// How the text of a run lies on the page.
  struct Line {
    FixedPoint direction;     ///< Of writing, of length 1.
    Fixed16_16 spacing;       ///< What character spacing adds to each advance, along the line.
    Fixed16_16 longest_step;  ///< Forwards along the line, between two glyphs of a word.
    Fixed16_16 highest_rise;  ///< Off the line, between two glyphs of a word.
    /// No move of this length at most, in any direction, is a gap.
    Fixed16_16 near;
  };

  bool IsFar(FixedPoint move) const;

  /// What the line of the current run was made from, so that the next run of the same font and matrix,
  /// which most are, takes it as it is.
  struct Measure {
    bool operator==(const Measure&) const = default;

    Matrix glyph_matrix;
    Matrix ctm;
    bool is_vertical = false;
    FixedPoint char_step;
    Fixed16_16 space;
  };

  Measure measure_;
  bool measured_ = false;
  Line run_;
  bool run_has_size_ = false;
  Line last_;  ///< That of the last string, which ended at `last_end_`.
  FixedPoint last_end_;
  bool has_last_ = false;
};

}  // namespace qv::pdf::textextract
