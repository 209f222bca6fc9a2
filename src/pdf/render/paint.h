// One of the two colours of a graphics state, in its colour space, which may be a pattern.
#pragma once

#include <span>

#include "pdf/content/resources.h"
#include "pdf/pdfcolor/color_space_record.h"
#include "runtime/byte_string.h"
#include "runtime/small_vector.h"
#include "runtime/wide_matrix.h"

namespace qv::pdf::render {

/// A pattern's name with what it meant where it was selected, for a form or a glyph may inherit the colour.
struct PatternBinding final : RefCounted {
  PatternBinding(AppContext& ctx, std::string_view name, const content::Resources& resources,
                 const WideMatrix& base_matrix)
      : name(ctx, name), resources(resources), base_matrix(base_matrix) {}

  ByteString name;
  content::Resources resources;
  WideMatrix base_matrix;  ///< From the default space of the content that named it to the device.
};

/// One of the two colours of a graphics state, in its colour space.
class Paint {
 public:
  /// The initial colour of the space.
  Paint(AppContext& ctx, const pdfcolor::ColorSpaceRecord& space);

  void SetColorSpace(const pdfcolor::ColorSpaceRecord& space);

  /// Of too many components the last count. Raises `Malformed` for too few, for a pattern outside a Pattern
  /// space, and for none within one.
  void SetColor(AppContext& ctx, std::span<const Fixed16_16> components,
                const SharedRef<PatternBinding>& pattern);

  const pdfcolor::ColorSpaceRecord& Space() const { return space_; }
  std::span<const Fixed16_16> Components() const { return components_.Span(); }

  /// Null unless the colour is a pattern.
  const PatternBinding* Pattern() const { return pattern_.Get(); }

  /// False for a pattern that was selected by its name alone, which leaves an uncoloured one without colour.
  bool HasComponents() const { return has_components_; }

 private:
  pdfcolor::ColorSpaceRecord space_;
  SmallVector<Fixed16_16, 4> components_;
  SharedRef<PatternBinding> pattern_;
  bool has_components_ = true;
};

}  // namespace qv::pdf::render
