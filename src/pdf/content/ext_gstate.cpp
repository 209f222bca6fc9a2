/*
 * Turns a graphics state dictionary into a set of optional settings, where an empty one means that
 * nothing is to be applied. All conversion happens as the entry is constructed, so a value of the
 * wrong type raises there and not during a replay. Playing the entry just hands the finished state
 * to the consumer.
 */
#include "pdf/content/ext_gstate.h"

#include <functional>

#include "pdf/content/dl_consumer.h"

namespace qv::pdf::content {
namespace {

using store::Object;

/// The entry as `convert` understands it, if the dictionary has it.
template <class Convert>
auto Read(const store::Dictionary& dictionary, std::string_view key, Convert convert)
    -> std::optional<std::invoke_result_t<Convert, const Object&>> {
  const Object value = dictionary.Get(key);
  // Null counts as a missing entry, and has to be caught before `convert`, which may raise on a
  // type it does not expect.
  if (value.IsNull()) return std::nullopt;
  return std::invoke(convert, value);
}

/// The same for a conversion that may decline the value.
template <class Convert>
auto ReadInRange(const store::Dictionary& dictionary, std::string_view key, Convert convert)
    -> std::invoke_result_t<Convert, const Object&> {
  // `Read` wraps the conversion's own optional in a second one; this flattens them, so a missing
  // entry and a declined value both come out empty.
  return Read(dictionary, key, convert).value_or(std::nullopt);
}

// Writers put values out of range in graphics states where the operators would not have them. Such an entry
// is left unapplied; one of the wrong type still raises.

std::optional<WideFixed> ToLineWidth(const Object& value) {
  const WideFixed width = value.AsWide();
  // Zero is a valid width; only negative ones are declined.
  return width >= WideFixed() ? std::optional(width) : std::nullopt;
}

// Alpha is clamped and not declined: 1.5 is applied as 1.
Fixed16_16 ToAlpha(const Object& value) { return ClampToUnit(value.AsFixed()); }
RenderingIntent ToIntent(const Object& value) { return RenderingIntentFromName(value.AsName().Text()); }

template <auto kLast>
std::optional<decltype(kLast)> UpTo(const Object& value) {
  const int32_t number = value.AsInteger();
  // Checked before the cast, which relies on the enumerators running from 0 to `kLast` without
  // gaps. `kLast` itself passes.
  if (number < 0 || number > static_cast<int32_t>(kLast)) return std::nullopt;
  return static_cast<decltype(kLast)>(number);
}

DashPattern ToDash(TransientHeap& arena, const store::Array& dash) {
  const store::Array given = dash.GetArray(0);
  // For [[3 5] 2] the lengths are 3 and 5 and the phase is 2. The lengths go into the arena
  // because they must outlive this call.
  const std::span<WideFixed> lengths = arena.NewArray<WideFixed>(given.Size());
  for (size_t i = 0; i < lengths.size(); ++i) lengths[i] = given.GetWide(i);
  CheckDashLengths(dash.Context(), lengths);
  return {lengths, dash.GetWide(1)};
}

ExtGState::Font ToFont(const Object& value) {
  const store::Array font = value.AsArray();
  // The font stays a reference, kept with the store it belongs to; only the size is read as a
  // value.
  return {font.Store(), font.GetRaw(0).AsReference(), font.GetFixed(1)};
}

std::optional<BlendMode> FindBlendMode(const store::Name& name) {
  if (name == "Normal") return BlendMode::Normal;
  if (name == "Multiply") return BlendMode::Multiply;
  if (name == "Screen") return BlendMode::Screen;
  return std::nullopt;
}

/// An array offers modes in order of preference.
BlendMode ToBlendMode(const Object& value) {
  if (value.IsName()) return FindBlendMode(value.AsName()).value_or(BlendMode::Normal);
  // The first known mode wins: [/Overlay /Multiply /Screen] gives Multiply. An array with no known
  // mode, or an empty one, ends as Normal, like an unknown single name.
  for (const Object offer : value.AsArray()) {
    if (const std::optional<BlendMode> mode = FindBlendMode(offer.AsName())) return *mode;
  }
  return BlendMode::Normal;
}

}  // namespace

SetFromExtGStateDLEntry::SetFromExtGStateDLEntry(TransientHeap& arena, const store::Dictionary& dictionary)
    : state_{
          .line_width = ReadInRange(dictionary, "LW", ToLineWidth),
          .line_cap = ReadInRange(dictionary, "LC", UpTo<LineCap::Square>),
          .line_join = ReadInRange(dictionary, "LJ", UpTo<LineJoin::Bevel>),
          .miter_limit = dictionary.GetOptionalFixed("ML"),
          .dash = Read(dictionary, "D", [&](const Object& dash) { return ToDash(arena, dash.AsArray()); }),
          .alpha_is_shape = Read(dictionary, "AIS", &Object::AsBoolean),
          .fill_alpha = Read(dictionary, "ca", ToAlpha),
          .stroke_alpha = Read(dictionary, "CA", ToAlpha),
          .font = Read(dictionary, "Font", ToFont),
          .text_knockout = Read(dictionary, "TK", &Object::AsBoolean),
          .blend_mode = Read(dictionary, "BM", ToBlendMode),
          .stroke_overprint = Read(dictionary, "OP", &Object::AsBoolean),
          .fill_overprint = Read(dictionary, "op", &Object::AsBoolean),
          .rendering_intent = Read(dictionary, "RI", ToIntent),
          .has_soft_mask = dictionary.Get("SMask").IsDictionary(),
      } {
  // OP stands in for a missing op. The test is for presence, not value, so an explicit false op
  // survives a true OP.
  if (!state_.fill_overprint) state_.fill_overprint = state_.stroke_overprint;
}

void SetFromExtGStateDLEntry::Play(AppContext&, DLConsumer& consumer) { consumer.SetExtGState(state_); }

}  // namespace qv::pdf::content
