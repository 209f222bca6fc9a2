#pragma once

#include <cstdint>
#include <optional>

#include "runtime/chunked_stack.h"
#include "runtime/packed_point.h"

// How a display list spells its records: one byte in the opcode stream each, and the operands in a stream of
// bytes and a stream of 32-bit words. A name is a length byte and that many bytes; a number is one word.

namespace qv::pdf::content {

enum class Opcode : uint8_t {
  Entry = 0,  ///< Words: the index of a `DLEntry`.
  Save = 1,
  Restore = 2,
  BeginMarkedContent = 3,
  EndMarkedContent = 4,
  ConcatMatrix = 5,      ///< Words: a, b, c, d, which a repeat stands for; then e, f, which it does not.
  LineWidth = 6,         ///< Words: the value.
  LineCap = 7,           ///< Bytes: the value.
  LineJoin = 8,          ///< Bytes: the value.
  MiterLimit = 9,        ///< Words: the value.
  Dash = 10,             ///< Words: a count, the lengths, the phase.
  Flatness = 11,         ///< Words: the value.
  ExtGState = 12,        ///< Words: the index of a `DLEntry`.
  Path = 13,             ///< Words: a `PathHeader` and what it announces.
  Form = 14,             ///< Bytes: the name. Words: Matrix, BBox.
  Image = 15,            ///< Bytes: the name.
  Shading = 17,          ///< Bytes: the name.
  RenderingIntent = 18,  ///< Bytes: the value.
  ColorSpace = 19,       ///< Bytes: the role, the name.
  Gray = 20,             ///< Bytes: the role. Words: the components.
  Rgb = 21,              ///< As `Gray`.
  Cmyk = 22,             ///< As `Gray`.
  Color = 23,  ///< Bytes: the role with `kPatternFollows`, maybe a name, a count. Words: the components.
  BeginText = 24,
  EndText = 25,
  CharSpacing = 26,         ///< Words: the value.
  WordSpacing = 27,         ///< Words: the value.
  HorizontalScaling = 28,   ///< Words: the value.
  Leading = 29,             ///< Words: the value.
  Font = 30,                ///< Bytes: the name. Words: the size.
  TextRenderingMode = 31,   ///< Bytes: the value.
  TextRise = 32,            ///< Words: the value.
  MoveText = 33,            ///< Words: tx, ty.
  MoveTextSetLeading = 34,  ///< Words: tx, ty.
  TextMatrix = 35,          ///< As `ConcatMatrix`.
  NextLine = 36,
  FirstRepeat = 40,  ///< From here on: the record in that place of the `DLRecordCache` again.
};

/// Whether records of this kind go through the `DLRecordCache`. Writer and reader both ask here, because
/// their tables only agree while they see the same records.
constexpr bool IsRepeatable(Opcode opcode) {
  switch (opcode) {
    case Opcode::Entry:
    case Opcode::Save:
    case Opcode::Restore:
    case Opcode::BeginMarkedContent:
    case Opcode::EndMarkedContent:
    case Opcode::Path:
    case Opcode::Form:
    case Opcode::BeginText:
    case Opcode::EndText:
    case Opcode::NextLine: return false;
    default: return true;
  }
}

inline constexpr uint8_t kPatternFollows = 2;
inline constexpr size_t kMaxNameLength = 255;
inline constexpr size_t kMaxColorComponents = 255;
inline constexpr size_t kPointsPerChunk = 100;

using DLOpcodeStream = ChunkedStack<Opcode>;
using DLByteStream = ChunkedStack<uint8_t>;
using DLIntStream = ChunkedStack<int32_t>;
using DLOpcodeCursor = DLOpcodeStream::ConstCursor;
using DLByteCursor = DLByteStream::ConstCursor;
using DLIntCursor = DLIntStream::ConstCursor;

/// A place in both operand streams. Reading moves it on.
struct DLOperandCursor {
  uint8_t Byte() { return *bytes++; }
  int32_t Word() { return *words++; }
  Fixed16_16 Number() { return Fixed16_16::FromRaw(Word()); }
  FixedRect Rectangle() { return {Number(), Number(), Number(), Number()}; }

  DLByteCursor bytes;
  DLIntCursor words;
};

/// What a painting operator does with its path.
struct PathUse {
  bool OnlyClips() const { return clip && !fill && !stroke; }

  bool stroke = false;
  std::optional<FillRule> fill;
  std::optional<FillRule> clip;
};

/// The first word of a path record.
///
/// A short path has its points in the list, next in its point store. A long one is left in the content, to be
/// read again from there. Paths without a box of their own share that of the last record which has one.
struct PathHeader {
  static constexpr uint32_t kMaxPayload = (1 << 24) - 1;
  static constexpr uint32_t kNoRule = 2;

  static constexpr uint32_t PackRule(std::optional<FillRule> rule) {
    return !rule ? kNoRule : *rule == FillRule::EvenOdd;
  }
  static constexpr std::optional<FillRule> UnpackRule(uint32_t rule) {
    if (rule == kNoRule) return std::nullopt;
    return rule ? FillRule::EvenOdd : FillRule::NonZero;
  }

  constexpr PathUse Use() const { return {stroke != 0, UnpackRule(fill), UnpackRule(clip)}; }

  uint32_t payload : 24;  ///< The number of points of a short path, the content offset of a long one.
  uint32_t clip : 2;
  uint32_t fill : 2;
  uint32_t stroke : 1;
  uint32_t is_long : 1;
  uint32_t has_wide_offset : 1;  ///< The offset is in two words after the box instead, high one first.
  uint32_t has_box : 1;          ///< Four words follow.
};

}  // namespace qv::pdf::content
