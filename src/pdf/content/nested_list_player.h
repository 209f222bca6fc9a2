#pragma once

#include <cstdint>

#include "pdf/content/color_space_resolver.h"

namespace qv::pdf::content {

class DisplayList;

/// What a font that draws its glyphs with content of its own asks of the consumer that shows them: the colour
/// spaces to build a glyph's list with, and a replay of that list in the consumer's current state.
class NestedListPlayer {
 public:
  virtual ColorSpaceResolver& GetColorSpaceContext() = 0;

  /// How many bytes of content a glyph's list may decode: what the drawing has left of its bound.
  virtual int64_t DecodeAllowance() const = 0;

  /// Plays a glyph procedure under a copy of the graphics state.
  virtual void PlayNestedList(DisplayList& list) = 0;

 protected:
  ~NestedListPlayer() = default;
};

}  // namespace qv::pdf::content
