/*
 * Reads a DICT as a run of operands, each group closed by the operator it belongs to. ParseCFFDict
 * collects a group twice, in CFFOperands with integers and 16.16 reals kept apart and in a
 * parallel array of doubles, then hands both to ApplyOperator and clears the first. Only the font
 * matrix is taken from the doubles. Entries that drawing does not need are still checked, so that
 * a malformed one raises.
 */
#include "fonts/cff_dict.h"

#include <algorithm>
#include <cmath>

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
  // The high half comes first, and the end mark stops the reading, so a low half after it is
  // ignored. Bytes 0a 00 1f read 0.001, which leaves digits_ at 1 and decimals_ at 3.
  DecimalNumber(AppContext& ctx, CFFCode& code) : ctx_(ctx) {
    for (;;) {
      const uint8_t byte = code.ReadByte();
      if (!Accept(byte >> 4) || !Accept(byte & 15)) return;
    }
  }

  /// The number with every digit that it has, where 16.16 keeps five decimals. One beyond 16.16 saturates
  /// as it does there.
  double Exact() const {
    if (part_ == Part::Integer) return sign_ * static_cast<double>(integer_);
    const int32_t exponent = (negative_exponent_ ? -exponent_ : exponent_) - decimals_;
    const double value = sign_ * digits_ * std::pow(10.0, exponent);
    // Zero with a huge exponent gives NaN, as 0 times infinity; that fails the comparison too, and
    // Fixed turns it into 0.
    return std::abs(value) < 32768 ? value : Fixed().ToDouble();
  }

  void PushTo(CFFOperands& operands) const {
    // A number without a point or exponent counts as an integer, so it suits the operators that
    // want integers; 12 written with a point after it is a real.
    if (part_ == Part::Integer) return operands.PushInteger(sign_ * integer_);
    operands.PushReal(Fixed());
  }

 private:
  enum class Part { Integer, Fraction, Exponent };

  Fixed16_16 Fixed() const {
    int64_t value = (int64_t{integer_} << 16) + (int64_t{fraction_} << 16) / fraction_scale_;
    // One decimal step at a time: 1E-3 goes 65536, 6553, 655, 65. Stopping at 0 or beyond
    // INT32_MAX keeps a huge exponent from looping long or overflowing 64 bits.
    for (int32_t left = exponent_; left > 0 && value != 0; --left) {
      if (!negative_exponent_ && value > INT32_MAX) break;
      value = negative_exponent_ ? value / 10 : value * 10;
    }
    return Fixed16_16::FromRaw(sign_ * static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)));
  }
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
      // Reached by 13, a second point or exponent, a point inside the exponent, and a minus that
      // is not first.
      ThrowError(ctx_, RuntimeCode::Malformed);
    }
    at_start_ = false;
    return true;
  }

  void AcceptDigit(uint8_t digit) {
    if (part_ != Part::Exponent) {
      digits_ = digits_ * 10 + digit;
      decimals_ += part_ == Part::Fraction;
    }
    if (part_ != Part::Fraction) {
      int32_t& number = part_ == Part::Integer ? integer_ : exponent_;
      // 2147483649 passes, since 214748364 is not over the limit, and is clamped to INT32_MAX.
      // 2147483650 raises.
      Require(ctx_, number <= INT32_MAX / 10);
      number = static_cast<int32_t>(std::min<int64_t>(int64_t{number} * 10 + digit, INT32_MAX));
    } else if (fraction_scale_ < kLargestFractionScale) {
      // Digits after the fifth are dropped here but still count in digits_, so Exact keeps them.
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
  // With fraction_scale_, 0.25 is held as 25 over 100.
  int32_t fraction_ = 0;
  int32_t fraction_scale_ = 1;
  int32_t exponent_ = 0;
  double digits_ = 0;
  int32_t decimals_ = 0;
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
      // Arrays may have any number of operands, even none. An entry on none of the lists ends up
      // false here and raises, which is how synthetic and multiple-master fonts are refused.
      return Contains(kArrayEntries, entry);
  }
}

/// The operands as written, reals with all their digits.
using ExactOperands = std::array<double, 48>;

void ApplyOperator(AppContext& ctx, int entry, const CFFOperands& operands, const ExactOperands& exact,
                   CFFDict& dict) {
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
      // `exact` is neither initialised nor cleared between entries, so with fewer operands stale
      // numbers would get into the matrix.
      Require(ctx, operands.Count() >= 6);
      dict.font_matrix = {exact[0], exact[1], exact[2], exact[3], exact[4], exact[5]};
      break;
    default: Require(ctx, IsAcceptable(entry, operands));
  }
}

}  // namespace

// The translation of `first` goes through the linear part of `second` before t and u are added: e
// = 100 under a scale of 0.001 becomes 0.1.
CFFFontMatrix ConcatFontMatrices(const CFFFontMatrix& first, const CFFFontMatrix& second) {
  const auto [a, b, c, d, e, f] = first;
  const auto [p, q, r, s, t, u] = second;
  return {a * p + b * r, a * q + b * s, c * p + d * r, c * q + d * s, e * p + f * r + t, e * q + f * s + u};
}

Matrix NarrowFontMatrix(const CFFFontMatrix& matrix) {
  const auto narrow = [](double value) { return Fixed16_16::FromDouble(value); };
  return {narrow(matrix[0]), narrow(matrix[1]), narrow(matrix[2]),
          narrow(matrix[3]), narrow(matrix[4]), narrow(matrix[5])};
}

CFFDict ParseCFFDict(AppContext& ctx, data_io::ByteSpan bytes) {
  CFFDict dict;
  CFFOperands operands(ctx);
  ExactOperands exact;
  for (CFFCode code(ctx, bytes); !code.AtEnd();) {
    const uint8_t byte = code.ReadByte();
    // Taken before the push, it is the index of the operand about to be added. `exact` must have
    // room for as many as CFFOperands accepts.
    const size_t count = operands.Count();
    if (CFFCode::BeginsShortInteger(byte)) {
      operands.PushInteger(code.ReadShortInteger(byte));
      exact[count] = operands.Integer(count);
    } else if (byte == kInt32) {
      operands.PushInteger(code.ReadInt32());
      exact[count] = operands.Integer(count);
    } else if (byte == kReal) {
      const DecimalNumber number(ctx, code);
      number.PushTo(operands);
      exact[count] = number.Exact();
    } else {
      ApplyOperator(ctx, code.ReadOperator(byte), operands, exact, dict);
      operands.Clear();
    }
  }
  return dict;
}

}  // namespace qv::fonts::parsers
