#pragma once

#include "runtime/matrix.h"
#include "truetype/glyph_node.h"
#include "truetype/interpreter.h"

namespace qv::truetype {

/// Scales and hints the nodes of one glyph at an instance's size, upright, and assembles the components.
class TTGlyphHinter {
 public:
  /// Without `hinted` nothing is fitted to the grid and no program runs.
  TTGlyphHinter(TTInstanceState& instance, uint16_t units_per_em, bool hinted)
      : instance_(instance), units_per_em_(units_per_em), hinted_(hinted) {}

  /// Builds a glyph in an element that has no contours and room for the font's largest glyph. `matrix` is the
  /// one that the instance's size was made from.
  TTError Build(const TTGlyphNode& root, const Matrix& matrix, TTGlyphElement& element) {
    return BuildNode(root, {matrix, true}, element);
  }

 private:
  /// A node whose components' matrices, down from the root, only mirror is simple: its points are in pixels.
  /// Any other is hinted at the size it will have, and then handed to its parent in 26.6 font units.
  struct NodeSpace {
    Matrix matrix;
    bool simple;
  };

  TTError BuildNode(const TTGlyphNode& node, const NodeSpace& space, TTGlyphElement& element);
  TTError HintSimpleGlyph(const TTGlyphNode& node, const NodeSpace& space, TTGlyphElement& element);
  TTError BuildCompositeGlyph(const TTGlyphNode& node, const NodeSpace& space, TTGlyphElement& element);
  TTError HintCompositeGlyph(const TTGlyphNode& node, const NodeSpace& space, TTGlyphElement& element);
  TTError PlaceComponent(const TTPlacement& placement, bool is_simple, TTGlyphElement& component,
                         const NodeSpace& parent_space, TTGlyphElement& parent) const;
  TTPoint ComputeComponentOffset(const TTPlacement& placement, const NodeSpace& parent_space) const;

  /// Sets the current coordinates from the font units, from entry `first` to the last phantom.
  void ScaleWithoutHinting(const NodeSpace& space, TTGlyphElement& element, size_t first) const;
  TTError RunInstructions(const TTGlyphNode& node, const NodeSpace& space, TTGlyphElement& element,
                          TTReferences references);
  void RoundPhantomAdvances(TTGlyphElement& element) const;
  TTScaler MakeNodeScalers(const NodeSpace& space) const;

  TTInstanceState& instance_;
  uint16_t units_per_em_;
  bool hinted_;
};

}  // namespace qv::truetype
