#include "pdf/store/object.h"

#include <algorithm>

#include "pdf/store/document_store.h"

namespace qv::pdf::store {

Name Object::AsName() const { return Name(*this); }
String Object::AsString() const { return String(*this); }
Array Object::AsArray() const { return Array(*this); }
Dictionary Object::AsDictionary() const { return Dictionary(*this); }

Object Object::Resolve(Value value) const {
  if (!value.IsReference()) return MakeChild(value);
  return owner_ ? owner_->store.GetObject(value.AsReference(*ctx_)) : Object(*ctx_);
}

Value Array::At(size_t index) const {
  Require(Context(), index < Size());
  const Value value = Elements()[index];
  if (value.IsUnreadable()) [[unlikely]] {
    ThrowError(Context(), value.UnreadableError());
  }
  return value;
}

Name Array::GetName(size_t index) const { return Name(Get(index)); }
String Array::GetString(size_t index) const { return String(Get(index)); }
Array Array::GetArray(size_t index) const { return Array(Get(index)); }
Dictionary Array::GetDictionary(size_t index) const { return Dictionary(Get(index)); }

Vector<Fixed16_16> Array::ToFixedVector() const {
  Vector<Fixed16_16> numbers(Context());
  numbers.Resize(Size());
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = GetFixed(i);
  return numbers;
}

FixedRect Array::ToRectangle() const {
  const FixedRect r{GetFixed(0), GetFixed(1), GetFixed(2), GetFixed(3)};
  return {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

Rect<WideFixed> Array::ToWideRectangle() const {
  const Rect<WideFixed> r{GetWide(0), GetWide(1), GetWide(2), GetWide(3)};
  return {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

Matrix ReadMatrix(const Array& array) {
  return {array.GetFixed(0), array.GetFixed(1), array.GetFixed(2),
          array.GetFixed(3), array.GetFixed(4), array.GetFixed(5)};
}

WideMatrix ReadWideMatrix(const Array& array) {
  return {array.GetWide(0), array.GetWide(1), array.GetWide(2),
          array.GetWide(3), array.GetWide(4), array.GetWide(5)};
}

Object Dictionary::Get(std::string_view key, std::string_view abbreviation) const {
  return Resolve(Entries().FindValue(Context(), key, abbreviation));
}

Object Dictionary::GetRequired(std::string_view key) const {
  Object value = Get(key);
  Require(Context(), !value.IsNull());
  return value;
}

Name Dictionary::GetName(std::string_view key) const { return Name(Get(key)); }
String Dictionary::GetString(std::string_view key) const { return String(Get(key)); }
Array Dictionary::GetArray(std::string_view key) const { return Array(Get(key)); }
Dictionary Dictionary::GetDictionary(std::string_view key) const { return Dictionary(Get(key)); }

bool Dictionary::GetBooleanOr(std::string_view key, bool fallback) const {
  const Value value = Scalar(key);
  return value.IsNull() ? fallback : value.AsBoolean(Context());
}

int32_t Dictionary::GetIntegerOr(std::string_view key, int32_t fallback) const {
  return GetOptionalInteger(key).value_or(fallback);
}

Fixed16_16 Dictionary::GetFixedOr(std::string_view key, Fixed16_16 fallback) const {
  return GetOptionalFixed(key).value_or(fallback);
}

std::optional<int32_t> Dictionary::GetOptionalInteger(std::string_view key) const {
  const Value value = Scalar(key);
  if (value.IsNull()) return std::nullopt;
  return value.AsInteger(Context());
}

std::optional<Fixed16_16> Dictionary::GetOptionalFixed(std::string_view key) const {
  const Value value = Scalar(key);
  if (value.IsNull()) return std::nullopt;
  return value.AsFixed(Context());
}

std::optional<Reference> Dictionary::GetOptionalReference(std::string_view key) const {
  const Value value = FindValue(key);
  if (value.IsNull()) return std::nullopt;
  return value.AsReference(Context());
}

Optional<Name> Dictionary::GetOptionalName(std::string_view key) const { return OptionalAs<Name>(Get(key)); }

Optional<Array> Dictionary::GetOptionalArray(std::string_view key) const {
  return OptionalAs<Array>(Get(key));
}

Optional<Dictionary> Dictionary::GetOptionalDictionary(std::string_view key) const {
  return OptionalAs<Dictionary>(Get(key));
}

KeyValuePair Dictionary::PairAt(size_t index) const {
  Require(Context(), index < Size());
  const std::span<const Value> pair = Entries().elements.subspan(2 * index, 2);
  return {pair[0].AsName(Context()), Resolve(pair[1])};
}

}  // namespace qv::pdf::store
