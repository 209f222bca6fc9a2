#pragma once

#include "pdf/store/object_heap.h"
#include "pdf/store/parser.h"

namespace qv::pdf::store {

/// Reads objects, where anything unexpected, the end of the data included, raises `Malformed`.
class ObjectStoreParser : public Parser {
 public:
  ObjectStoreParser(AppContext& ctx, bool single_value, const security::Decrypter* decrypter);

  /// Reads "number generation obj".
  static Reference ReadObjectHeader(data_io::BufferedStream& input);

  /// Reads the object whose header `input` stands at, decrypting it if the store has a security handler. A
  /// header with another number than the one expected raises `Malformed`.
  static ObjectHeapRef ParseIndirectObject(DocumentStore& store, data_io::BufferedStream& input,
                                           std::optional<int32_t> expected_number);

  /// Reads one value that has no header and is not encrypted: a trailer, or a member of an object stream.
  static ObjectHeapRef ParseBareObject(DocumentStore& store, data_io::BufferedStream& input,
                                       int32_t cache_tag);

 private:
  static void ParseValue(ObjectHeap& block, data_io::BufferedStream& input, int32_t cache_tag);

  bool OnUnknownToken() override { ThrowError(Context(), RuntimeCode::Malformed); }
  void OnEndOfData() override { ThrowError(Context(), RuntimeCode::Malformed); }
  bool OnOtherBracket() override { ThrowError(Context(), RuntimeCode::Malformed); }
  bool OnR() override;
};

/// Reads the elements of an array and its "]".
class ArrayParser final : public ObjectStoreParser {
 public:
  ArrayParser(AppContext& ctx, const security::Decrypter* decrypter)
      : ObjectStoreParser(ctx, false, decrypter) {}

 private:
  bool OnCloseBracket() override;
};

/// Reads the entries of a dictionary and its ">>".
class DictParser final : public ObjectStoreParser {
 public:
  DictParser(AppContext& ctx, const security::Decrypter* decrypter) : ObjectStoreParser(ctx, false, decrypter) {
    KeepUnreadableValues();
  }

 private:
  bool OnGreaterThan() override;
};

/// Reads the entries of an inline image and its "ID".
class InlineImageParser final : public ObjectStoreParser {
 public:
  explicit InlineImageParser(AppContext& ctx) : ObjectStoreParser(ctx, false, nullptr) {}

 private:
  bool OnID() override { return false; }
};

}  // namespace qv::pdf::store
