#pragma once

#include <string_view>

#include "data_io/data_store.h"
#include "platform/system/file.h"
#include "runtime/cache_set.h"
#include "runtime/scope_guards.h"

namespace qv::data_io {

/// A store over a file, which it reads on demand in aligned, cached blocks. Only the first 2 GiB are seen.
///
/// Failing to open or read the file raises `OperationFailed`. The next request then opens it afresh, since
/// the storage may have come back.
class FileDataStore final : public DataStore {
 public:
  FileDataStore(AppContext& ctx, std::u16string_view path);

  BlockHandle GetBlock(int64_t offset) override;

  /// The length that the file had at first.
  int64_t Length() override { return length_; }
  size_t MemorySize() const override { return sizeof(*this) + path_.MemorySize(); }

 private:
  void Open();
  void Close() { file_.Close(); }
  BlockHandle ReadBlock(int64_t offset);

  MemoryBuffer<char16_t> path_;
  CacheSet<int64_t, DataBlock> blocks_;
  platform::File file_;
  Finalizer<&FileDataStore::Close> closer_{this};
  int64_t length_ = 0;
};

}  // namespace qv::data_io
