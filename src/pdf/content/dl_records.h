#pragma once

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>
#include <utility>

#include "pdf/content/dl_consumer.h"
#include "pdf/content/dl_player.h"
#include "pdf/content/dl_writer.h"
#include "runtime/app_context.h"

// The records of a display list, one row an opcode: what plays it, and its operands in the order of the call.
// The populator writes a record's operands through its row and the player reads them back through the same
// row, so the two cannot disagree on a layout. The table checks itself as it is compiled: every opcode below
// `Opcode::FirstRepeat` has one row, and a row's operand kinds read what its operation takes.
//
// An operator that the list records is added in nine files:
//   pdf/content/content_parser.cpp         its row in the operator table, with the kinds of its operands
//   pdf/content/content_parser_client.h    the operation that the parser calls
//   pdf/content/dl_populator.h and .cpp    the populator's override, which says where it may stand and
//                                          commits the record
//   pdf/content/dl_format.h                its opcode
//   pdf/content/dl_records.h               its row below, and a new operand kind if none fits
//   pdf/content/dl_consumer.h              the operation that a replay calls
//   pdf/render/gstate_consumer.h           what the graphics state does with it, and the renderer's or the
//                                          text consumers' overrides where they care
//   tests/pdf/content/trace_consumer.h     the consumer that the display list's tests compare traces of

namespace qv::pdf::content {

/// Where the operands of the record being played are read: `operands` stands at those of the record itself or
/// of the recent one that it repeats, `own` at what follows the opcode in the list either way.
struct DLOperandReader {
  AppContext& ctx;
  DLOperandCursor& operands;
  DLOperandCursor& own;
};

/// The kinds of operand. Each writes one argument of a consumer operation and reads it back; names and lists
/// are read into the record's frame of the arena.
namespace dl_operands {

/// A word.
struct Number {
  static void Write(DLWriter& writer, Fixed16_16 number) { writer.Write(number); }
  static Fixed16_16 Read(DLOperandReader& reader) { return reader.operands.Number(); }
};

/// A byte.
template <class Enum>
struct Byte {
  static void Write(DLWriter& writer, Enum value) { writer.Write(value); }
  static Enum Read(DLOperandReader& reader) { return Enum{reader.operands.Byte()}; }
};

/// The shift of a `PathFrame`: a byte.
struct Shift {
  static void Write(DLWriter& writer, uint8_t shift) { writer.WriteByte(shift); }
  static uint8_t Read(DLOperandReader& reader) { return reader.operands.Byte(); }
};

/// The index of a `DLEntry`: a word.
struct Entry {
  static void Write(DLWriter& writer, int32_t index) { writer.WriteWord(index); }
  static int32_t Read(DLOperandReader& reader) { return reader.operands.Word(); }
};

/// A length byte and that many bytes; see `DLWriter::Write`.
struct Name {
  static void Write(DLWriter& writer, std::string_view name) { writer.Write(name); }
  static std::string_view Read(DLOperandReader& reader) {
    const std::span<char> name = reader.ctx.Arena().NewArray<char>(reader.operands.Byte());
    for (char& byte : name) byte = static_cast<char>(reader.operands.Byte());
    return {name.data(), name.size()};
  }
};

inline std::span<const Fixed16_16> ReadNumbers(DLOperandReader& reader, size_t count) {
  const std::span<Fixed16_16> numbers = reader.ctx.Arena().NewArray<Fixed16_16>(count);
  for (Fixed16_16& number : numbers) number = reader.operands.Number();
  return numbers;
}

/// `kCount` words.
template <size_t kCount>
struct Numbers {
  static void Write(DLWriter& writer, std::span<const Fixed16_16, kCount> numbers) { writer.Write(numbers); }
  static std::span<const Fixed16_16> Read(DLOperandReader& reader) { return ReadNumbers(reader, kCount); }
};

// Numbers of user space keep their value: each is one word, or three where it does not fit 16.16 (see
// `kWideNumberFollows`).

/// A number of user space.
struct WideNumber {
  static void Write(DLWriter& writer, WideFixed number) { writer.Write(number); }
  static WideFixed Read(DLOperandReader& reader) { return reader.operands.Wide(); }
};

/// Numbers of user space: x, y.
struct Point {
  static void Write(DLWriter& writer, WidePoint point) { writer.Write(std::array{point.x, point.y}); }
  static WidePoint Read(DLOperandReader& reader) { return {reader.operands.Wide(), reader.operands.Wide()}; }
};

/// Numbers of user space: a, b, c, d, e, f.
struct SixNumbers {
  static void Write(DLWriter& writer, const WideMatrix& m) {
    writer.Write(std::array{m.a, m.b, m.c, m.d, m.e, m.f});
  }
  static WideMatrix Read(DLOperandReader& reader) {
    DLOperandCursor& at = reader.operands;
    return {at.Wide(), at.Wide(), at.Wide(), at.Wide(), at.Wide(), at.Wide()};
  }
};

/// Numbers of user space: a, b, c, d, which a repeat stands for; then e, f, which it does not, and which
/// follow even a repeat in the list. The last operand of its record.
struct RepeatableMatrix {
  static void Write(DLWriter& writer, const WideMatrix& m) { writer.Write(std::array{m.a, m.b, m.c, m.d}); }
  /// Written after the record or its repeat.
  static std::array<WideFixed, 2> Varying(const WideMatrix& m) { return {m.e, m.f}; }
  static WideMatrix Read(DLOperandReader& reader) {
    DLOperandCursor& at = reader.operands;
    return {at.Wide(), at.Wide(), at.Wide(), at.Wide(), reader.own.Wide(), reader.own.Wide()};
  }
};

/// Numbers of user space: x0, y0, x1, y1.
struct Box {
  static void Write(DLWriter& writer, const Rect<WideFixed>& box) {
    writer.Write(std::array{box.x0, box.y0, box.x1, box.y1});
  }
  static Rect<WideFixed> Read(DLOperandReader& reader) {
    DLOperandCursor& at = reader.operands;
    return {at.Wide(), at.Wide(), at.Wide(), at.Wide()};
  }
};

/// Words: a count, then numbers of user space: the lengths, the phase.
struct Dash {
  static void Write(DLWriter& writer, const DashPattern& dash) {
    writer.WriteWord(static_cast<int32_t>(dash.lengths.size()));
    writer.Write(dash.lengths);
    writer.Write(dash.phase);
  }
  static DashPattern Read(DLOperandReader& reader) {
    const std::span<WideFixed> lengths = reader.ctx.Arena().NewArray<WideFixed>(reader.operands.Word());
    for (WideFixed& length : lengths) length = reader.operands.Wide();
    return {lengths, reader.operands.Wide()};
  }
};

/// The operands of a colour that may name a pattern.
struct ColorOperands {
  PaintRole role;
  std::span<const Fixed16_16> components;
  std::optional<std::string_view> pattern_name;
};

/// Bytes: the role with `kPatternFollows`, maybe the pattern's name, the count. Words: the components.
struct Color {
  static void Write(DLWriter& writer, const ColorOperands& color) {
    writer.WriteByte(static_cast<uint8_t>(color.role) | (color.pattern_name ? kPatternFollows : 0));
    if (color.pattern_name) writer.Write(*color.pattern_name);
    writer.WriteByte(static_cast<uint8_t>(color.components.size()));
    writer.Write(color.components);
  }
  static ColorOperands Read(DLOperandReader& reader) {
    const uint8_t flags = reader.operands.Byte();
    std::optional<std::string_view> pattern_name;
    if (flags & kPatternFollows) pattern_name = Name::Read(reader);
    const std::span<const Fixed16_16> components = ReadNumbers(reader, reader.operands.Byte());
    return {static_cast<PaintRole>(flags & ~kPatternFollows), components, pattern_name};
  }
};

/// Not in the list: the opcode implies it. Stands after the operands that are.
template <auto kValue>
struct Implied {
  static constexpr bool kImplied = true;
  static auto Read(DLOperandReader&) { return kValue; }
};

template <class Kind>
concept IsImplied = requires {
  Kind::kImplied;
};

/// Whether what the kinds read, in their order, can be handed to an operation of the consumer or the player.
template <auto kOperation, class... Kinds>
concept Plays = requires(DLOperandReader& reader) {
  requires std::is_invocable_v<decltype(kOperation), DLConsumer&, const decltype(Kinds::Read(reader))&...> ||
      std::is_invocable_v<decltype(kOperation), DLPlayer&, const decltype(Kinds::Read(reader))&...>;
};

}  // namespace dl_operands

/// One row of the table: `kOperation` is an operation of the consumer, or one of the player's own for records
/// that shape the replay.
template <Opcode kOpcode, DLRepeats kRepeats, auto kOperation, class... Operands>
struct DLRecord {
  static constexpr Opcode kCode = kOpcode;
  static constexpr bool kRepeatable = kRepeats == DLRepeats::Recent;

  // A compiler names the row in the context of this message.
  static_assert(dl_operands::Plays<kOperation, Operands...>,
                "The operand kinds of this row do not read what its operation takes");

  /// Writes the operands that the list holds, and returns the numbers to write after the record or its
  /// repeat.
  template <class... Values>
  static auto Write(DLWriter& writer, const Values&... values) {
    static_assert(AreImpliedFrom(sizeof...(Values)), "Every operand that the list holds needs a value");
    return WriteEach(writer, std::index_sequence_for<Values...>{}, values...);
  }

  static void Play(DLPlayer& player, DLOperandReader& reader) {
    // A braced list reads the operands in their order.
    std::apply([&](const auto&... arguments) { Call(player, arguments...); },
               std::tuple{Operands::Read(reader)...});
  }

 private:
  template <class... Arguments>
  static void Call(DLPlayer& player, const Arguments&... arguments) {
    if constexpr (std::is_invocable_v<decltype(kOperation), DLConsumer&, const Arguments&...>) {
      (player.consumer_.*kOperation)(arguments...);
    } else {
      (player.*kOperation)(arguments...);
    }
  }

  static constexpr bool AreImpliedFrom(size_t first) {
    const std::array<bool, sizeof...(Operands)> implied = {dl_operands::IsImplied<Operands>...};
    return std::all_of(implied.begin() + first, implied.end(), [](bool is) { return is; });
  }

  template <size_t... kIndex, class... Values>
  static auto WriteEach(DLWriter& writer, std::index_sequence<kIndex...>, const Values&... values) {
    using Kinds = std::tuple<Operands...>;
    (std::tuple_element_t<kIndex, Kinds>::Write(writer, values), ...);
    constexpr std::array<WideFixed, 0> kNone;
    if constexpr (sizeof...(Values) == 0) {
      return kNone;
    } else {
      using Last = std::tuple_element_t<sizeof...(Values) - 1, Kinds>;
      const auto& last = std::get<sizeof...(Values) - 1>(std::tie(values...));
      if constexpr (requires { Last::Varying(last); }) {
        return Last::Varying(last);
      } else {
        return kNone;
      }
    }
  }
};

/// A number below `Opcode::FirstRepeat` that no operator uses. It is never written, and plays nothing.
template <Opcode kOpcode>
struct DLUnused {
  static constexpr Opcode kCode = kOpcode;
  static constexpr bool kRepeatable = false;

  static void Play(DLPlayer&, DLOperandReader&) {}
};

/// What `FirstOpcodeWithWrongRows` returns when every opcode has its rows.
inline constexpr size_t kEveryOpcodeHasItsRows = 256;

/// The first opcode whose rows are wrong in number: each below `Opcode::FirstRepeat` has one, a `DLRecord`
/// or a `DLUnused`, and none from there on.
template <class... Records>
constexpr size_t FirstOpcodeWithWrongRows() {
  std::array<size_t, 256> rows{};
  (++rows[static_cast<size_t>(Records::kCode)], ...);
  for (size_t opcode = 0; opcode < rows.size(); ++opcode) {
    if (rows[opcode] != (opcode < static_cast<size_t>(Opcode::FirstRepeat) ? 1 : 0)) return opcode;
  }
  return kEveryOpcodeHasItsRows;
}

/// Instantiated with the opcode that `FirstOpcodeWithWrongRows` finds, so that a compiler names it.
template <size_t kOpcode>
struct OpcodeHasItsRows {
  static_assert(kOpcode == kEveryOpcodeHasItsRows,
                "An opcode below Opcode::FirstRepeat needs one row, a DLRecord or a DLUnused; others none");
  static constexpr bool value = true;
};

template <class... Records>
struct DLRecordTable {
  static_assert(OpcodeHasItsRows<FirstOpcodeWithWrongRows<Records...>()>::value);

  using PlayFunction = void (*)(DLPlayer&, DLOperandReader&);

  template <Opcode kOpcode>
  static constexpr size_t IndexOf() {
    constexpr std::array codes = {Records::kCode...};
    constexpr size_t index = std::ranges::find(codes, kOpcode) - codes.begin();
    static_assert(index < codes.size(), "An opcode without a row");
    return index;
  }

  template <Opcode kOpcode>
  using Of = std::tuple_element_t<IndexOf<kOpcode>(), std::tuple<Records...>>;

  static constexpr bool IsRepeatable(Opcode opcode) { return kRepeatable[static_cast<size_t>(opcode)]; }

  /// By opcode, below `Opcode::FirstRepeat`.
  static constexpr std::array<PlayFunction, static_cast<size_t>(Opcode::FirstRepeat)> kPlays = [] {
    std::array<PlayFunction, static_cast<size_t>(Opcode::FirstRepeat)> plays{};
    ((plays[static_cast<size_t>(Records::kCode)] = &Records::Play), ...);
    return plays;
  }();

  static constexpr std::array<bool, static_cast<size_t>(Opcode::FirstRepeat)> kRepeatable = [] {
    std::array<bool, static_cast<size_t>(Opcode::FirstRepeat)> repeatable{};
    ((repeatable[static_cast<size_t>(Records::kCode)] = Records::kRepeatable), ...);
    return repeatable;
  }();
};

namespace dl_record_table {
using enum DLRepeats;
using enum DeviceSpace;
using namespace dl_operands;

// clang-format off
using Rows = DLRecordTable<
    DLRecord<Opcode::Entry,               Never,  &DLPlayer::PlayEntry, Entry>,
    DLRecord<Opcode::Save,                Never,  &DLPlayer::PlaySave>,
    DLRecord<Opcode::Restore,             Never,  &DLPlayer::CloseSegment>,
    DLRecord<Opcode::BeginMarkedContent,  Never,  &DLConsumer::BeginMarkedContent>,
    DLRecord<Opcode::EndMarkedContent,    Never,  &DLConsumer::EndMarkedContent>,
    DLRecord<Opcode::ConcatMatrix,        Recent, &DLConsumer::ConcatMatrix, RepeatableMatrix>,
    DLRecord<Opcode::LineWidth,           Recent, &DLConsumer::SetLineWidth, WideNumber>,
    DLRecord<Opcode::LineCap,             Recent, &DLConsumer::SetLineCap, Byte<LineCap>>,
    DLRecord<Opcode::LineJoin,            Recent, &DLConsumer::SetLineJoin, Byte<LineJoin>>,
    DLRecord<Opcode::MiterLimit,          Recent, &DLConsumer::SetMiterLimit, Number>,
    DLRecord<Opcode::Dash,                Recent, &DLConsumer::SetDash, Dash>,
    DLRecord<Opcode::Flatness,            Recent, &DLConsumer::SetFlatness, Number>,
    DLRecord<Opcode::ExtGState,           Recent, &DLPlayer::PlayEntry, Entry>,
    // A `PathHeader` and what it announces, which the replay's cursors read.
    DLRecord<Opcode::Path,                Never,  &DLPlayer::PlayPath>,
    DLRecord<Opcode::Form,                Never,  &DLConsumer::DrawForm, Name, SixNumbers, Box>,
    DLRecord<Opcode::Image,               Recent, &DLConsumer::DrawImageXObject, Name>,
    DLRecord<Opcode::PathFrame,           Never,  &DLPlayer::SetPathFrame, Point, Shift>,
    DLRecord<Opcode::Shading,             Recent, &DLPlayer::PlayShading, Name>,
    DLRecord<Opcode::RenderingIntent,     Recent, &DLConsumer::SetRenderingIntent, Byte<RenderingIntent>>,
    DLRecord<Opcode::ColorSpace,          Recent, &DLConsumer::SetColorSpace, Byte<PaintRole>, Name>,
    DLRecord<Opcode::Gray,                Recent, &DLPlayer::PlayDeviceColor, Byte<PaintRole>, Numbers<1>,
                                                  Implied<Gray>>,
    DLRecord<Opcode::Rgb,                 Recent, &DLPlayer::PlayDeviceColor, Byte<PaintRole>, Numbers<3>,
                                                  Implied<Rgb>>,
    DLRecord<Opcode::Cmyk,                Recent, &DLPlayer::PlayDeviceColor, Byte<PaintRole>, Numbers<4>,
                                                  Implied<Cmyk>>,
    DLRecord<Opcode::Color,               Recent, &DLPlayer::PlayColor, Color>,
    DLRecord<Opcode::BeginText,           Never,  &DLPlayer::PlayTextObject, Byte<TextObjectStart>>,
    DLRecord<Opcode::EndText,             Never,  &DLPlayer::CloseSegment>,
    DLRecord<Opcode::CharSpacing,         Recent, &DLConsumer::SetCharSpacing, Number>,
    DLRecord<Opcode::WordSpacing,         Recent, &DLConsumer::SetWordSpacing, Number>,
    DLRecord<Opcode::HorizontalScaling,   Recent, &DLConsumer::SetHorizontalScaling, Number>,
    DLRecord<Opcode::Leading,             Recent, &DLConsumer::SetLeading, Number>,
    DLRecord<Opcode::Font,                Recent, &DLConsumer::SetFont, Number, Name>,
    DLRecord<Opcode::TextRenderingMode,   Recent, &DLConsumer::SetTextRenderingMode, Byte<TextRenderingMode>>,
    DLRecord<Opcode::TextRise,            Recent, &DLConsumer::SetTextRise, Number>,
    DLRecord<Opcode::MoveText,            Recent, &DLConsumer::MoveTextPosition, Point, Implied<false>>,
    DLRecord<Opcode::MoveTextSetLeading,  Recent, &DLConsumer::MoveTextPosition, Point, Implied<true>>,
    DLRecord<Opcode::TextMatrix,          Recent, &DLConsumer::SetTextMatrix, RepeatableMatrix>,
    DLRecord<Opcode::NextLine,            Never,  &DLConsumer::NextLine>,
    DLRecord<Opcode::PassedOver,          Never,  &DLConsumer::PassOver>,
    DLRecord<Opcode::BeginActualText,     Never,  &DLPlayer::PlayEntry, Entry>,
    DLUnused<Opcode::Unused39>>;
// clang-format on

}  // namespace dl_record_table

using DLRecords = dl_record_table::Rows;

}  // namespace qv::pdf::content
