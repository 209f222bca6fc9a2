#include "fonts/cff_dict.h"

#include <algorithm>

#include "fonts/cff_operands.h"

namespace qv::fonts::parsers {
namespace {

constexpr uint8_t kInt32 = 29;
constexpr uint8_t kReal = 30;

constexpr int Escaped(int second) { return CFFCode::Escaped(second); }

enum Operator : int {
  kFontBBox = 5,
  kXUID = 14,
  kCharset = 15,
  kEncoding = 16,
  kCharStrings = 17,
  kPrivate = 18,
  kSubrs = 19,
  kCharstringType = Escaped(6),
  kFontMatrix = Escaped(7),
  kLenIV = Escaped(16),
  kROS = Escaped(30),
  kCIDFontType = Escaped(33),
  kFDArray = Escaped(36),
  kFDSelect = Escaped(37),
};

// The entries that are only checked: names, numbers and hints that nothing here uses.
constexpr int kIntegerEntries[] = {0,           1,           2,           3,           4,
                                   13,          Escaped(0),  Escaped(1),  Escaped(5),  Escaped(14),
                                   Escaped(17), Escaped(21), Escaped(22), Escaped(32), Escaped(34),
                                   Escaped(35), Escaped(38)};
constexpr int kNumberEntries[] = {10,          11,          20,          21,          Escaped(2),
                                  Escaped(3),  Escaped(4),  Escaped(8),  Escaped(9),  Escaped(10),
                                  Escaped(11), Escaped(15), Escaped(18), Escaped(19), Escaped(31)};
constexpr int kArrayEntries[] = {6, 7, 8, 9, Escaped(12), Escaped(13), Escaped(23), Escaped(40), Escaped(41)};

bool Contains(std::span<const int> entries, int entry) {
  return std::ranges::find(entries, entry) != entries.end();
}

/// A decimal number, which comes half a byte at a time.
class DecimalNumber {
 public:
  DecimalNumber(AppContext& ctx, CFFCode& code) : ctx_(ctx) {
    for (;;) {
      const uint8_t byte = code.ReadByte();
      if (!Accept(byte >> 4) || !Accept(byte & 15)) return;
    }
  }

  void PushTo(CFFOperands& operands) const {
    if (part_ == Part::Integer) return operands.PushInteger(sign_ * integer_);

    int64_t value = (int64_t{integer_} << 16) + (int64_t{fraction_} << 16) / fraction_scale_;
    for (int32_t left = exponent_; left > 0 && value != 0; --left) {
      if (!negative_exponent_ && value > INT32_MAX) break;
      value = negative_exponent_ ? value / 10 : value * 10;
    }
    operands.PushReal(Fixed16_16::FromRaw(sign_ * static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX))));
  }

 private:
  enum class Part { Integer, Fraction, Exponent };
  enum Nibble : uint8_t { kPoint = 10, kExponent, kNegativeExponent, kMinus = 14, kEnd };

  /// Five decimals are all that 16.16 can hold.
  static constexpr int32_t kLargestFractionScale = 100'000;

  /// False at the end of the number.
  bool Accept(uint8_t nibble) {
    if (nibble == kEnd) return false;
    if (nibble <= 9) {
      AcceptDigit(nibble);
    } else if (nibble == kPoint && part_ == Part::Integer) {
      part_ = Part::Fraction;
    } else if ((nibble == kExponent || nibble == kNegativeExponent) && part_ != Part::Exponent) {
      part_ = Part::Exponent;
      negative_exponent_ = nibble == kNegativeExponent;
    } else if (nibble == kMinus && at_start_) {
      sign_ = -1;
    } else {
      ThrowError(ctx_, RuntimeCode::Malformed);
    }
    at_start_ = false;
    return true;
  }

  void AcceptDigit(uint8_t digit) {
    if (part_ != Part::Fraction) {
      int32_t& number = part_ == Part::Integer ? integer_ : exponent_;
      Require(ctx_, number <= INT32_MAX / 10);
      number = static_cast<int32_t>(std::min<int64_t>(int64_t{number} * 10 + digit, INT32_MAX));
    } else if (fraction_scale_ < kLargestFractionScale) {
      fraction_ = fraction_ * 10 + digit;
      fraction_scale_ *= 10;
    }
  }

  AppContext& ctx_;
  Part part_ = Part::Integer;
  bool at_start_ = true;
  bool negative_exponent_ = false;
  int32_t sign_ = 1;
  int32_t integer_ = 0;
  int32_t fraction_ = 0;
  int32_t fraction_scale_ = 1;
  int32_t exponent_ = 0;
};

/// Whether the operands suit an entry that is not kept.
bool IsAcceptable(int entry, const CFFOperands& operands) {
  switch (entry) {
    case kCharstringType: return operands.Integer(0) == 2;
    case kLenIV: return operands.Integer(0) == -1;
    case kCIDFontType: return operands.Integer(0) == 0;
    case kFontBBox: return operands.Count() >= 4;
    case kXUID: return operands.AreIntegers();
    default:
      if (Contains(kIntegerEntries, entry)) return operands.Count() >= 1 && operands.AreIntegers();
      if (Contains(kNumberEntries, entry)) return operands.Count() >= 1;
      return Contains(kArrayEntries, entry);
  }
}

void ApplyOperator(AppContext& ctx, int entry, const CFFOperands& operands, CFFDict& dict) {
  switch (entry) {
    case kROS: dict.is_cid_keyed = true; break;
    case kCharset: dict.charset = operands.Integer(0); break;
    case kEncoding: dict.encoding = operands.Integer(0); break;
    case kCharStrings: dict.charstrings = operands.Integer(0); break;
    case kFDArray: dict.fd_array = operands.Integer(0); break;
    case kFDSelect: dict.fd_select = operands.Integer(0); break;
    case kPrivate: dict.private_dict = {operands.Integer(0), operands.Integer(1)}; break;
    case kSubrs: dict.subroutines = operands.Integer(0); break;
    case kFontMatrix:
      dict.font_matrix = Matrix{operands.Number(0), operands.Number(1), operands.Number(2),
                                operands.Number(3), operands.Number(4), operands.Number(5)};
      break;
    default: Require(ctx, IsAcceptable(entry, operands));
  }
}

}  // namespace

CFFDict ParseCFFDict(AppContext& ctx, data_io::ByteSpan bytes) {
  CFFDict dict;
  CFFOperands operands(ctx);
  for (CFFCode code(ctx, bytes); !code.AtEnd();) {
    const uint8_t byte = code.ReadByte();
    if (CFFCode::BeginsShortInteger(byte)) {
      operands.PushInteger(code.ReadShortInteger(byte));
    } else if (byte == kInt32) {
      operands.PushInteger(code.ReadInt32());
    } else if (byte == kReal) {
      DecimalNumber(ctx, code).PushTo(operands);
    } else {
      ApplyOperator(ctx, code.ReadOperator(byte), operands, dict);
      operands.Clear();
    }
  }
  return dict;
}

}  // namespace qv::fonts::parsers
