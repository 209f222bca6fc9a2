// One value of PDF syntax as a parser leaves it, owning nothing.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <span>
#include <string_view>

#include "data_io/data_block.h"
#include "runtime/errors.h"
#include "runtime/fixed.h"
#include "runtime/transient_heap.h"
#include "runtime/wide_fixed.h"

namespace qv::pdf::store {

using data_io::AsBytes;
using data_io::AsText;
using data_io::ByteSpan;

struct Collection;

enum class ValueType : uint8_t {
  Null,
  Boolean,
  Integer,
  Real,
  Name,
  String,
  Array,
  Dictionary,
  Reference,
  LargeInteger,  ///< An integer literal beyond 32 bits, saturated by its sign.
};

/// Names an indirect object.
struct Reference {
  int32_t number;
  int32_t generation;

  bool operator==(const Reference&) const = default;
};

/// One PDF value, as a parser leaves it. It owns nothing: names, strings and collections live in the heap of
/// the parse that made them. It resolves nothing either; both are the business of `Object`.
///
/// Every `As` function raises `Malformed` for a value of another type.
class Value {
 public:
  /// The null value.
  constexpr Value() = default;

  static Value MakeBoolean(bool value) { return {ValueType::Boolean, {.number = value}}; }
  static Value MakeInteger(int32_t value) { return {ValueType::Integer, {.number = value}}; }
  static Value MakeReal(WideFixed value) { return {ValueType::Real, {.real = value.raw}}; }
  static Value MakeReal(Fixed16_16 value) { return MakeReal(WideFixed::From(value)); }
  static Value MakeReference(Reference target) { return {ValueType::Reference, {.reference = target}}; }
  static Value MakeLargeInteger(bool negative) {
    return {ValueType::LargeInteger, {.number = negative ? INT32_MIN : INT32_MAX}};
  }

  // These refer to their argument, which must outlive the value.
  static Value MakeName(std::string_view text) {
    return {ValueType::Name, {.text = text.data()}, text.size()};
  }
  static Value MakeString(ByteSpan bytes) {
    return {ValueType::String, {.bytes = bytes.data()}, bytes.size()};
  }
  static Value MakeArray(const Collection& items) { return {ValueType::Array, {.collection = &items}}; }
  static Value MakeDictionary(const Collection& items) {
    return {ValueType::Dictionary, {.collection = &items}};
  }
  /// What stands for a value within a dictionary that was too deep or too large to hold: a null, which
  /// looking it up by its key or its index does not give but raises `code` for.
  static Value MakeUnreadable(RuntimeCode code) {
    return {ValueType::Null, {.number = static_cast<int32_t>(code)}, kUnreadable};
  }

  ValueType Type() const { return type_; }
  bool IsNull() const { return type_ == ValueType::Null; }
  bool IsUnreadable() const { return IsNull() && size_ == kUnreadable; }
  /// What reading an unreadable value raised.
  RuntimeCode UnreadableError() const { return static_cast<RuntimeCode>(payload_.number); }
  bool IsBoolean() const { return type_ == ValueType::Boolean; }
  bool IsInteger() const { return type_ == ValueType::Integer; }
  bool IsReal() const { return type_ == ValueType::Real; }
  bool IsNumber() const { return IsInteger() || IsReal(); }
  bool IsName() const { return type_ == ValueType::Name; }
  bool IsName(std::string_view text) const { return IsName() && NameText() == text; }
  bool IsString() const { return type_ == ValueType::String; }
  bool IsArray() const { return type_ == ValueType::Array; }
  bool IsDictionary() const { return type_ == ValueType::Dictionary; }
  bool IsReference() const { return type_ == ValueType::Reference; }
  bool IsLargeInteger() const { return type_ == ValueType::LargeInteger; }

  bool AsBoolean(AppContext& ctx) const { return Checked(ctx, IsBoolean()).number != 0; }
  int32_t AsInteger(AppContext& ctx) const { return Checked(ctx, IsInteger()).number; }
  /// An integer or a large one.
  int32_t AsSaturatedInteger(AppContext& ctx) const {
    return Checked(ctx, IsInteger() || IsLargeInteger()).number;
  }
  /// A real, saturated, or an integer clamped to -32768..32767.
  Fixed16_16 AsFixed(AppContext& ctx) const {
    const Payload& payload = Checked(ctx, IsNumber());
    if (IsReal()) return WideFixed::FromRaw(payload.real).Narrow();
    return Fixed16_16::FromRaw(std::clamp<int32_t>(payload.number, INT16_MIN, INT16_MAX) *
                               Fixed16_16::kOneRaw);
  }
  /// As an operator takes a number: an integer beyond +-32767, or a large one, becomes the extreme value.
  Fixed16_16 AsOperand(AppContext& ctx) const { return AsWide(ctx).Narrow(); }
  /// As a number of user space takes it: whole. A large integer stands for the bound of its sign.
  WideFixed AsWide(AppContext& ctx) const {
    const Payload& payload = Checked(ctx, IsNumber() || IsLargeInteger());
    return IsReal() ? WideFixed::FromRaw(payload.real) : WideFixed::FromInt(payload.number);
  }
  Reference AsReference(AppContext& ctx) const { return Checked(ctx, IsReference()).reference; }

  /// The text without its slash and with its escapes decoded.
  std::string_view AsName(AppContext& ctx) const { return {Checked(ctx, IsName()).text, size_}; }
  ByteSpan AsString(AppContext& ctx) const { return {Checked(ctx, IsString()).bytes, size_}; }
  const Collection& AsArray(AppContext& ctx) const { return *Checked(ctx, IsArray()).collection; }
  const Collection& AsDictionary(AppContext& ctx) const { return *Checked(ctx, IsDictionary()).collection; }
  /// An array or a dictionary.
  const Collection& AsCollection(AppContext& ctx) const {
    return *Checked(ctx, IsArray() || IsDictionary()).collection;
  }

  /// A deep copy that depends on nothing but `heap`.
  Value CopyTo(TransientHeap& heap) const;

 private:
  static constexpr uint32_t kUnreadable = 1;  ///< The size of an unreadable null.

  union Payload {
    int32_t number;
    int64_t real;  ///< The raw `WideFixed`.
    Reference reference;
    const char* text;
    const uint8_t* bytes;
    const Collection* collection;
  };

  Value(ValueType type, Payload payload, size_t size = 0)
      : type_(type), size_(static_cast<uint32_t>(size)), payload_(payload) {}

  std::string_view NameText() const { return {payload_.text, size_}; }

  const Payload& Checked(AppContext& ctx, bool has_type) const {
    Require(ctx, has_type);
    return payload_;
  }

  ValueType type_ = ValueType::Null;
  uint32_t size_ = 0;
  Payload payload_{};
};

static_assert(sizeof(Value) == 16);

/// Identifies an array or a dictionary within its document by where it was read, so that what has been built
/// from it can be found again after the object itself has been purged and parsed anew.
struct RepresentationCacheKey {
  /// The tag of what was read from the file itself. Members of an object stream have that stream's number.
  static constexpr int32_t kFileTag = 0;
  /// The tag of what was read from anywhere else, such as a content stream. It identifies nothing.
  static constexpr int32_t kNoTag = -1;

  int64_t position = 0;
  int32_t tag = kNoTag;

  auto operator<=>(const RepresentationCacheKey&) const = default;
};

/// The contents of an array, or of a dictionary, whose elements alternate between key and value.
struct Collection {
  /// The value of the first entry whose key is `name` or `other_name`; null when there is none. Raises
  /// `Malformed` on reaching a key that is not a name or has no value, and what reading it raised for a value
  /// that could not be held.
  Value FindValue(AppContext& ctx, std::string_view name) const;
  Value FindValue(AppContext& ctx, std::string_view name, std::string_view other_name) const;

  std::span<const Value> elements;
  RepresentationCacheKey key;
  /// Where in the file the data of a stream begins; 0 for anything but a stream's dictionary.
  int64_t stream_offset = 0;
};

}  // namespace qv::pdf::store
