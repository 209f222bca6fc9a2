#pragma once

#include <cstdint>
#include <optional>

#include "runtime/chunked_stack.h"
#include "runtime/path_frame.h"

// How a display list spells its records: one byte in the opcode stream each, and the operands in a stream of
// bytes and a stream of 32-bit words. The operands of each opcode are listed in its row of `DLRecords`.

namespace qv::pdf::content {

enum class Opcode : uint8_t {
  Entry = 0,
  Save = 1,
  Restore = 2,
  BeginMarkedContent = 3,
  EndMarkedContent = 4,
  ConcatMatrix = 5,
  LineWidth = 6,
  LineCap = 7,
  LineJoin = 8,
  MiterLimit = 9,
  Dash = 10,
  Flatness = 11,
  ExtGState = 12,
  Path = 13,
  Form = 14,
  Image = 15,
  PathFrame = 16,  ///< Where the points of the next path lie, when not where they are packed.
  Shading = 17,
  RenderingIntent = 18,
  ColorSpace = 19,
  Gray = 20,
  Rgb = 21,
  Cmyk = 22,
  Color = 23,
  BeginText = 24,
  EndText = 25,
  CharSpacing = 26,
  WordSpacing = 27,
  HorizontalScaling = 28,
  Leading = 29,
  Font = 30,
  TextRenderingMode = 31,
  TextRise = 32,
  MoveText = 33,
  MoveTextSetLeading = 34,
  TextMatrix = 35,
  NextLine = 36,
  PassedOver = 37,  ///< An operator that the content got wrong, and that the list left out.
  BeginActualText = 38,  ///< BDC with an ActualText, which an entry holds.
  Unused39 = 39,
  FirstRepeat = 40,  ///< From here on: the record in that place of the `DLRecordCache` again.
};

/// Where a text object begins: BT starts its matrices afresh, while text shown without one goes on from where
/// positioning has left them.
enum class TextObjectStart : uint8_t { AtIdentity, WhereLeft };

/// Whether records of a kind go through the `DLRecordCache`. Writer and player both ask the row, because
/// their caches only agree while they see the same records.
enum class DLRepeats : bool { Never, Recent };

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

/// A number of user space is one word when it fits 16.16, and else this word and then its raw value in two,
/// the high one first. 16.16 never has it: it saturates at the negation of its largest value.
inline constexpr int32_t kWideNumberFollows = INT32_MIN;

/// A place in both operand streams. Reading moves it on.
struct DLOperandCursor {
  uint8_t Byte() { return *bytes++; }
  int32_t Word() { return *words++; }
  Fixed16_16 Number() { return Fixed16_16::FromRaw(Word()); }
  /// See `kWideNumberFollows`.
  WideFixed Wide() {
    const int32_t word = Word();
    if (word != kWideNumberFollows) return WideFixed::FromRaw(word);
    const auto high = static_cast<int64_t>(Word());
    return WideFixed::FromRaw(high << 32 | static_cast<uint32_t>(Word()));
  }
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
