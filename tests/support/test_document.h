#pragma once

#include <string_view>

#include "pdf/store/document_store.h"
#include "support/pdf_builder.h"

namespace qv::test {

/// A data store with a copy of `bytes`, outside the budget, which it hands out `block_size` at a time.
data_io::StoreRef MakeMemoryFile(AppContext& ctx, std::string_view bytes,
                                 size_t block_size = data_io::kBlockSize);

/// The store of a file in memory. It is not authenticated, which only an encrypted file needs.
class TestDocument : public pdf::store::DocumentStore {
 public:
  TestDocument(AppContext& ctx, std::string_view file) : DocumentStore(ctx, MakeMemoryFile(ctx, file)) {}
  /// Where opening may raise, as in an allocation sweep, build the bytes beforehand instead.
  TestDocument(AppContext& ctx, const PdfBuilder& builder) : TestDocument(ctx, builder.Build()) {}

  /// How many bytes of the file its blocks have held, counted each time that one is handed out.
  int64_t BytesRead() const;

  pdf::store::Object Get(PdfRef object) { return GetObject({object.number, 0}); }
  pdf::store::Dictionary GetDictionary(PdfRef object) { return Get(object).AsDictionary(); }
};

}  // namespace qv::test
