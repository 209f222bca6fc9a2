#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "data_io/data_block.h"
#include "runtime/errors.h"
#include "runtime/fixed.h"

// What DICTs and charstrings have in common. Every misuse raises `Malformed`.

namespace qv::fonts::parsers {

/// The bytes of a DICT or a charstring that are still to be read.
class CFFCode {
 public:
  CFFCode(AppContext& ctx, data_io::ByteSpan bytes) : ctx_(ctx), bytes_(bytes) {}

  bool AtEnd() const { return bytes_.empty(); }

  data_io::ByteSpan Take(size_t count) {
    Require(ctx_, count <= bytes_.size());
    const data_io::ByteSpan taken = bytes_.first(count);
    bytes_ = bytes_.subspan(count);
    return taken;
  }

  uint8_t ReadByte() { return Take(1)[0]; }

  int32_t ReadInt32() {
    uint32_t value = 0;
    for (const uint8_t byte : Take(4)) value = value << 8 | byte;
    return static_cast<int32_t>(value);
  }

  /// Whether a byte begins an integer of one to three bytes.
  static bool BeginsShortInteger(uint8_t byte) { return (byte >= 32 && byte != 255) || byte == kInt16; }

  /// The rest of such an integer.
  int32_t ReadShortInteger(uint8_t first) {
    if (first == kInt16) {
      const data_io::ByteSpan bytes = Take(2);
      return static_cast<int16_t>(bytes[0] << 8 | bytes[1]);
    }
    if (first <= 246) return first - 139;
    if (first <= 250) return (first - 247) * 256 + ReadByte() + 108;
    return -(first - 251) * 256 - ReadByte() - 108;
  }

  /// The rest of an operator. Those of two bytes are numbered by Escaped.
  int ReadOperator(uint8_t first) { return first == kEscape ? Escaped(ReadByte()) : first; }
  static constexpr int Escaped(int second) { return kEscape << 8 | second; }

 private:
  static constexpr uint8_t kEscape = 12;
  static constexpr uint8_t kInt16 = 28;

  AppContext& ctx_;
  data_io::ByteSpan bytes_;
};

/// The operands of the next operator, counted from the one that was pushed first.
class CFFOperands {
 public:
  explicit CFFOperands(AppContext& ctx) : ctx_(ctx) {}

  size_t Count() const { return count_; }
  void Clear() { count_ = 0; }

  void PushInteger(int32_t value) { Push({value, false}); }
  void PushReal(Fixed16_16 value) { Push({value.raw, true}); }

  Fixed16_16 Number(size_t index) const {
    const Operand& operand = At(index);
    return operand.is_real ? Fixed16_16::FromRaw(operand.value) : Fixed16_16::FromInt(operand.value);
  }

  int32_t Integer(size_t index) const {
    Require(ctx_, !At(index).is_real);
    return operands_[index].value;
  }

  bool AreIntegers() const {
    return std::none_of(operands_.begin(), operands_.begin() + count_,
                        [](Operand operand) { return operand.is_real; });
  }

  Fixed16_16 PopNumber() {
    const Fixed16_16 number = Number(count_ - 1);
    --count_;
    return number;
  }

  int32_t PopInteger() {
    const int32_t integer = Integer(count_ - 1);
    --count_;
    return integer;
  }

  /// For an operator that rewrites the operands that it has read.
  void Replace(size_t index, Fixed16_16 value) { operands_[index] = {value.raw, true}; }
  void Drop(size_t count) { count_ -= count; }

 private:
  static constexpr size_t kCapacity = 48;

  struct Operand {
    int32_t value;
    bool is_real;
  };

  void Push(Operand operand) {
    Require(ctx_, count_ != kCapacity);
    operands_[count_++] = operand;
  }

  const Operand& At(size_t index) const {
    Require(ctx_, index < count_);
    return operands_[index];
  }

  AppContext& ctx_;
  size_t count_ = 0;
  std::array<Operand, kCapacity> operands_;
};

}  // namespace qv::fonts::parsers
