/*
 * Holds a colour with its space: choosing a space resets the components and drops the pattern, and
 * later colours are checked against that space.
 */
#include "pdf/render/paint.h"

namespace qv::pdf::render {

Paint::Paint(AppContext& ctx, const pdfcolor::ColorSpaceRecord& space) : components_(ctx) {
  SetColorSpace(space);
}

void Paint::SetColorSpace(const pdfcolor::ColorSpaceRecord& space) {
  components_.Resize(space.ComponentCount());
  for (size_t i = 0; i < components_.size(); ++i) components_[i] = space.InitialComponent(i);
  space_ = space;
  pattern_.Reset();
  has_components_ = true;
}

void Paint::SetColor(AppContext& ctx, std::span<const Fixed16_16> components,
                     const SharedRef<PatternBinding>& pattern) {
  // The checks come before any change, so a refused colour leaves the previous one in place.
  Require(ctx, static_cast<bool>(pattern) == (space_.kind == pdfcolor::ColorSpaceKind::Pattern));
  if (components.empty()) {
    Require(ctx, static_cast<bool>(pattern));
  } else {
    Require(ctx, components.size() >= components_.size());
    // With three components, the operands 1 2 3 4 give 2 3 4.
    std::ranges::copy(components.last(components_.size()), components_.begin());
  }
  has_components_ = !components.empty();
  pattern_ = pattern;
}

}  // namespace qv::pdf::render
