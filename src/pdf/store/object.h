#pragma once

#include <optional>
#include <string_view>

#include "pdf/store/object_heap.h"
#include "pdf/store/value.h"
#include "runtime/app_context.h"
#include "runtime/optional.h"
#include "runtime/vector.h"
#include "runtime/wide_matrix.h"

namespace qv::pdf::store {

class Array;
class Dictionary;
class Name;
class String;

/// A handle to a value of a document. It keeps the value in memory, and resolves the indirect references
/// that it meets inside, for which the document's store must still exist. Resolving may read the file and
/// yield; a reference to nothing gives the null object.
///
///   const Dictionary font = resources.GetDictionary("Font").GetDictionary(name);
///   if (font.Get("Subtype").IsName("Type3")) ...
///   if (const auto widths = font.GetOptionalArray("Widths")) for (const Object width : *widths) ...
///
/// Whatever asks for a type raises `Malformed` for a value of another.
class Object {
 public:
  /// The null object.
  explicit Object(AppContext& ctx) : ctx_(&ctx) {}
  /// A value whose memory the caller looks after. It has no document, so its references lead to null.
  Object(AppContext& ctx, Value value) : ctx_(&ctx), value_(value) {}
  /// A value that lives in `owner`.
  Object(AppContext& ctx, Value value, const ObjectHeapRef& owner)
      : ctx_(&ctx), value_(value), owner_(owner) {}

  AppContext& Context() const { return *ctx_; }
  /// The document that the value was read from, if any.
  DocumentStore* Store() const { return owner_ ? &owner_->store : nullptr; }
  /// Null unless the value is part of an encrypted object.
  const security::Decrypter* Decrypter() const { return owner_ ? owner_->decrypter : nullptr; }
  /// Valid while this handle lives.
  const Value& RawValue() const { return value_; }

  ValueType Type() const { return value_.Type(); }
  bool IsNull() const { return value_.IsNull(); }
  bool IsBoolean() const { return value_.IsBoolean(); }
  bool IsInteger() const { return value_.IsInteger(); }
  bool IsReal() const { return value_.IsReal(); }
  bool IsNumber() const { return value_.IsNumber(); }
  bool IsName() const { return value_.IsName(); }
  bool IsName(std::string_view text) const { return value_.IsName(text); }
  bool IsString() const { return value_.IsString(); }
  bool IsArray() const { return value_.IsArray(); }
  /// True of a stream too.
  bool IsDictionary() const { return value_.IsDictionary(); }
  bool IsStream() const { return IsDictionary() && value_.AsDictionary(*ctx_).stream_offset != 0; }
  bool IsReference() const { return value_.IsReference(); }

  bool AsBoolean() const { return value_.AsBoolean(*ctx_); }
  int32_t AsInteger() const { return value_.AsInteger(*ctx_); }
  int32_t AsSaturatedInteger() const { return value_.AsSaturatedInteger(*ctx_); }
  Fixed16_16 AsFixed() const { return value_.AsFixed(*ctx_); }
  WideFixed AsWide() const { return value_.AsWide(*ctx_); }
  Reference AsReference() const { return value_.AsReference(*ctx_); }
  Name AsName() const;
  String AsString() const;
  Array AsArray() const;
  Dictionary AsDictionary() const;

  /// The identity of an array or a dictionary within its document.
  RepresentationCacheKey CacheKey() const { return value_.AsCollection(*ctx_).key; }

  /// What this refers to; itself when it is not a reference.
  Object Resolve() const { return Resolve(value_); }

 protected:
  /// Handles to a value inside this one.
  Object MakeChild(Value value) const { return {*ctx_, value, owner_}; }
  Object Resolve(Value value) const;
  /// Spares the handle where only a number, a boolean or a type is wanted: nothing else outlives the call.
  Value ResolveScalar(Value value) const { return value.IsReference() ? Resolve(value).value_ : value; }

 private:
  AppContext* ctx_;
  Value value_;
  ObjectHeapRef owner_;
};

/// An object that is known to be a name.
class Name : public Object {
 public:
  explicit Name(const Object& object) : Object(object) { Text(); }

  /// Valid while this handle, or any other into the same indirect object, lives.
  std::string_view Text() const { return RawValue().AsName(Context()); }
  bool operator==(std::string_view text) const { return Text() == text; }
};

/// An object that is known to be a string.
class String : public Object {
 public:
  explicit String(const Object& object) : Object(object) { Bytes(); }

  /// Valid while this handle, or any other into the same indirect object, lives.
  ByteSpan Bytes() const { return RawValue().AsString(Context()); }
  std::string_view Text() const { return AsText(Bytes()); }
};

/// Steps through what `kGet` gives for each index of a container, which must outlive it.
template <class Container, auto kGet>
class ObjectIterator {
 public:
  ObjectIterator(const Container& container, size_t index) : container_(&container), index_(index) {}

  auto operator*() const { return (container_->*kGet)(index_); }
  ObjectIterator& operator++() {
    ++index_;
    return *this;
  }
  bool operator==(const ObjectIterator&) const = default;

 private:
  const Container* container_;
  size_t index_;
};

/// An object that is known to be an array. An index beyond it raises `Malformed`.
class Array : public Object {
 public:
  explicit Array(const Object& object) : Object(object) { Elements(); }

  size_t Size() const { return Elements().size(); }
  bool IsEmpty() const { return Elements().empty(); }
  /// The values as they were written.
  std::span<const Value> Elements() const { return RawValue().AsArray(Context()).elements; }

  Object Get(size_t index) const { return Resolve(At(index)); }
  /// Leaves a reference as it is.
  Object GetRaw(size_t index) const { return MakeChild(At(index)); }

  bool GetBoolean(size_t index) const { return ResolveScalar(At(index)).AsBoolean(Context()); }
  int32_t GetInteger(size_t index) const { return ResolveScalar(At(index)).AsInteger(Context()); }
  Fixed16_16 GetFixed(size_t index) const { return ResolveScalar(At(index)).AsFixed(Context()); }
  /// A number of user space, which keeps its value.
  WideFixed GetWide(size_t index) const { return ResolveScalar(At(index)).AsWide(Context()); }
  /// The reference that the element is written as; it is not followed.
  Reference GetReference(size_t index) const { return At(index).AsReference(Context()); }
  Name GetName(size_t index) const;
  String GetString(size_t index) const;
  Array GetArray(size_t index) const;
  Dictionary GetDictionary(size_t index) const;

  Vector<Fixed16_16> ToFixedVector() const;
  /// The first four numbers as two opposite corners, in either order.
  FixedRect ToRectangle() const;
  /// The same, keeping the numbers' value.
  Rect<WideFixed> ToWideRectangle() const;

  /// The elements, resolved.
  auto begin() const { return ObjectIterator<Array, &Array::Get>(*this, 0); }
  auto end() const { return ObjectIterator<Array, &Array::Get>(*this, Size()); }

 private:
  Value At(size_t index) const;
};

/// The first six numbers of an array.
Matrix ReadMatrix(const Array& array);
/// The same, keeping their value.
WideMatrix ReadWideMatrix(const Array& array);

/// An entry of a dictionary. The key is valid while the dictionary is.
struct KeyValuePair {
  std::string_view key;
  Object value;
};

/// An object that is known to be a dictionary, perhaps that of a stream.
///
/// An entry whose value is null counts as absent, and of two with the same key the first counts. `GetX`
/// raises `Malformed` for an absent entry, `GetXOr` gives the default and `GetOptionalX` nothing; all three
/// raise it for an entry of another type.
class Dictionary : public Object {
 public:
  explicit Dictionary(const Object& object) : Object(object) { Entries(); }

  bool Has(std::string_view key) const { return !Scalar(key).IsNull(); }

  /// The null object for an absent entry.
  Object Get(std::string_view key) const { return Resolve(FindValue(key)); }
  /// The first entry that has either spelling of the key.
  Object Get(std::string_view key, std::string_view abbreviation) const;
  /// Leaves a reference as it is.
  Object GetRaw(std::string_view key) const { return MakeChild(FindValue(key)); }
  Object GetRequired(std::string_view key) const;

  bool GetBoolean(std::string_view key) const { return Scalar(key).AsBoolean(Context()); }
  int32_t GetInteger(std::string_view key) const { return Scalar(key).AsInteger(Context()); }
  int32_t GetSaturatedInteger(std::string_view key) const {
    return Scalar(key).AsSaturatedInteger(Context());
  }
  Fixed16_16 GetFixed(std::string_view key) const { return Scalar(key).AsFixed(Context()); }
  WideFixed GetWide(std::string_view key) const { return Scalar(key).AsWide(Context()); }
  Name GetName(std::string_view key) const;
  String GetString(std::string_view key) const;
  Array GetArray(std::string_view key) const;
  Dictionary GetDictionary(std::string_view key) const;

  bool GetBooleanOr(std::string_view key, bool fallback) const;
  int32_t GetIntegerOr(std::string_view key, int32_t fallback) const;
  Fixed16_16 GetFixedOr(std::string_view key, Fixed16_16 fallback) const;

  std::optional<int32_t> GetOptionalInteger(std::string_view key) const;
  std::optional<Fixed16_16> GetOptionalFixed(std::string_view key) const;
  /// The reference that the entry is written as; it is not followed.
  std::optional<Reference> GetOptionalReference(std::string_view key) const;
  Optional<Name> GetOptionalName(std::string_view key) const;
  Optional<Array> GetOptionalArray(std::string_view key) const;
  Optional<Dictionary> GetOptionalDictionary(std::string_view key) const;

  /// Whether reading this stream takes more than reading the file.
  bool HasFilterOrDecrypter() const { return Has("Filter") || Decrypter(); }

  /// The entries in the order in which they were written, duplicates included, their values resolved.
  size_t Size() const { return Entries().elements.size() / 2; }
  KeyValuePair PairAt(size_t index) const;
  auto begin() const { return ObjectIterator<Dictionary, &Dictionary::PairAt>(*this, 0); }
  auto end() const { return ObjectIterator<Dictionary, &Dictionary::PairAt>(*this, Size()); }

 private:
  const Collection& Entries() const { return RawValue().AsDictionary(Context()); }
  Value FindValue(std::string_view key) const { return Entries().FindValue(Context(), key); }
  Value Scalar(std::string_view key) const { return ResolveScalar(FindValue(key)); }
};

/// Nothing for the null object, and otherwise the object as a `Name`, `String`, `Array` or `Dictionary`.
template <class Typed>
Optional<Typed> OptionalAs(const Object& object) {
  if (object.IsNull()) return {};
  return Typed(object);
}

}  // namespace qv::pdf::store
