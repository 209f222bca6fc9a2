#pragma once

#include <cstdint>

namespace qv::pdf::render {

/// Something on a page that is not drawn faithfully. Reporting it changes nothing that is drawn.
struct DisplayEvent {
  constexpr bool operator==(const DisplayEvent&) const = default;

  int32_t category;
  int32_t type;
  int32_t kind;
};

/// An image that failed to decode, or could not be drawn within the memory budget, was left out.
inline constexpr DisplayEvent kFailedImageEvent{0, 1, 0};
/// An image in an encoding that cannot be decoded was left out.
inline constexpr DisplayEvent kUnsupportedImageEvent{0, 1, 2};
/// Text in a font without glyphs was left out.
inline constexpr DisplayEvent kUnusableFontEvent{0, 2, 1};
/// A shading that is neither axial nor radial was left out, by sh or as a pattern.
inline constexpr DisplayEvent kUnsupportedShadingEvent{0, 3, 3};
/// A translucent mark was composited by itself, whatever group it belongs to.
inline constexpr DisplayEvent kConstantAlphaEvent{0, 4, 0};
/// A mark was composited as Normal in spite of its blend mode.
inline constexpr DisplayEvent kBlendModeEvent{0, 4, 1};
/// The soft mask of an ExtGState was not applied.
inline constexpr DisplayEvent kSoftMaskEvent{0, 4, 3};

/// An operator that made no sense was left out with its operands: the kind is the error that it would have
/// ended the page with.
inline constexpr DisplayEvent kPassedOverEvent{0, 5, 2};

/// Hears of every occurrence, at the moment when it happens.
class DisplayEventListenerBase {
 public:
  virtual void OnEvent(DisplayEvent event) = 0;

 protected:
  ~DisplayEventListenerBase() = default;
};

class DisplayEventIgnorer final : public DisplayEventListenerBase {
 public:
  void OnEvent(DisplayEvent /*event*/) override {}
};

}  // namespace qv::pdf::render
