// What a graphics-state parameter dictionary sets, read once into the record of gs.
#pragma once

#include <optional>

#include "pdf/content/dl_storage.h"
#include "pdf/content/graphics_parameters.h"
#include "pdf/store/object.h"

namespace qv::pdf::content {

/// The blend modes that are told apart. All others count as normal.
enum class BlendMode : uint8_t { Normal, Multiply, Screen };

/// What a graphics-state parameter dictionary sets. A parameter that it leaves alone is empty.
struct ExtGState {
  struct Font {
    store::DocumentStore* store;
    store::Reference dictionary;
    Fixed16_16 size;
  };

  std::optional<WideFixed> line_width;  ///< Of user space, like the operand of w.
  std::optional<LineCap> line_cap;
  std::optional<LineJoin> line_join;
  std::optional<Fixed16_16> miter_limit;
  std::optional<DashPattern> dash;
  std::optional<bool> alpha_is_shape;
  std::optional<Fixed16_16> fill_alpha;    ///< Within 0..1.0.
  std::optional<Fixed16_16> stroke_alpha;  ///< Within 0..1.0.
  std::optional<Font> font;
  std::optional<bool> text_knockout;
  std::optional<BlendMode> blend_mode;
  std::optional<bool> stroke_overprint;
  std::optional<bool> fill_overprint;
  std::optional<RenderingIntent> rendering_intent;
  bool has_soft_mask = false;  ///< The mask itself is not read.
};

/// gs. A list reads each of its dictionaries once, into one of these.
class SetFromExtGStateDLEntry final : public DLEntry {
 public:
  /// The dash lengths go into the arena. A line width, cap or join out of range is left unset. Raises
  /// `Malformed` for a value of the wrong type, or for dash lengths that the d operator would refuse.
  SetFromExtGStateDLEntry(TransientHeap& arena, const store::Dictionary& dictionary);

  void Play(AppContext& ctx, DLConsumer& consumer) override;

 private:
  ExtGState state_;
};

}  // namespace qv::pdf::content
