/*
 * Looks up dictionary entries by a linear scan and copies values deeply from one heap to another.
 * `CopyTo` and `CopyCollection` call each other, one level of nesting at a time.
 */
#include "pdf/store/value.h"

#include "runtime/stack_guard.h"

namespace qv::pdf::store {
namespace {

template <class Predicate>
Value FindEntry(AppContext& ctx, std::span<const Value> elements, Predicate is_wanted) {
  // Keys sit at even indices, each with its value right behind it.
  for (size_t i = 0; i < elements.size(); i += 2) {
    const std::string_view key = elements[i].AsName(ctx);
    Require(ctx, i + 1 < elements.size());
    if (!is_wanted(key)) continue;
    const Value& value = elements[i + 1];
    // Checked only for the wanted key, so an unreadable value does not get in the way of its
    // neighbours.
    if (value.IsUnreadable()) [[unlikely]] {
      ThrowError(ctx, value.UnreadableError());
    }
    return value;
  }
  return {};
}

const Collection& CopyCollection(TransientHeap& heap, const Collection& collection) {
  // Nesting in the data becomes recursion here, so the stack is checked at each level.
  CheckStack(heap.Context());
  const std::span<Value> elements = heap.Copy(collection.elements);
  // The copied elements still point into the old heap until each is replaced by its own deep copy.
  for (Value& element : elements) element = element.CopyTo(heap);
  return *heap.New<Collection>(elements, collection.key, collection.stream_offset);
}

}  // namespace

Value Value::CopyTo(TransientHeap& heap) const {
  switch (type_) {
    case ValueType::Name: return MakeName(AsText(heap.Copy(AsBytes(NameText()))));
    case ValueType::String: return MakeString(heap.Copy(AsString(heap.Context())));
    case ValueType::Array: return MakeArray(CopyCollection(heap, *payload_.collection));
    case ValueType::Dictionary: return MakeDictionary(CopyCollection(heap, *payload_.collection));
    // The other types hold all they have in the payload, as does an unreadable null with its error
    // code.
    default: return *this;
  }
}

Value Collection::FindValue(AppContext& ctx, std::string_view name) const {
  return FindEntry(ctx, elements, [=](std::string_view text) { return text == name; });
}

Value Collection::FindValue(AppContext& ctx, std::string_view name, std::string_view other_name) const {
  return FindEntry(ctx, elements, [=](std::string_view text) { return text == name || text == other_name; });
}

}  // namespace qv::pdf::store
