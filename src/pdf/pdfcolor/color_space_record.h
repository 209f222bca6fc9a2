// A colour space as a graphics state, an image or a shading holds it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "color/color_space.h"

namespace qv::pdf::pdfcolor {

enum class ColorSpaceKind : uint8_t {
  NotSet,
  Plain,  ///< Device, calibrated, Lab, ICC-based, Separation or DeviceN.
  Pattern,
  Indexed,
};

/// The colour that a space is selected with.
enum class InitialColor : uint8_t {
  Zero,          ///< Every component as near 0 as its range allows.
  ProcessBlack,  ///< The fourth ink alone.
  FullTint,      ///< Every component 1.0.
};

/// A colour space as a graphics state, an image or a shading holds it. Copies share the space.
struct ColorSpaceRecord {
  ColorSpaceKind kind = ColorSpaceKind::NotSet;
  /// For a Pattern, the space of the colour that uncoloured patterns are painted in, if it names one.
  color::ColorSpaceRef space;
  InitialColor initial_color = InitialColor::Zero;
  /// Every colorant is None, so nothing is to be painted.
  bool is_none = false;

  size_t ComponentCount() const { return space ? space->ComponentCount() : 0; }
  bool HasUnderlyingSpace() const { return kind == ColorSpaceKind::Pattern && space; }

  /// A component, below ComponentCount, of the colour that selecting the space sets.
  Fixed16_16 InitialComponent(size_t index) const {
    constexpr size_t kBlackInk = 3;
    const bool full = initial_color == InitialColor::FullTint ||
                      (initial_color == InitialColor::ProcessBlack && index == kBlackInk);
    return space->Range(index).Clamp(full ? 1_fx : 0_fx);
  }
};

}  // namespace qv::pdf::pdfcolor
