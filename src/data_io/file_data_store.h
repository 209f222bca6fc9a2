#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "data_io/data_store.h"
#include "platform/system/file.h"
#include "runtime/cache_set.h"
#include "runtime/scope_guards.h"

namespace qv::data_io {

/// A store over a file, which it reads on demand in aligned, cached blocks. Only the first 2 GiB are seen.
///
/// A read that fails opens the file afresh and tries once more, since the storage may have gone and come back;
/// failing again, or failing to open, raises `OperationFailed`, and the next request opens it afresh. Blocks in
/// the cache are handed out without asking the system anything: a descriptor of a regular file stays usable
/// until it is closed, so asking on every request, as a check with `lseek` would, costs a system call for
/// each block that a parser walks into and learns nothing that the next read does not.
class FileDataStore final : public DataStore {
 public:
  FileDataStore(AppContext& ctx, std::u16string_view path);

  BlockHandle GetBlock(int64_t offset) override;

  /// The length that the file had at first.
  int64_t Length() override { return length_; }
  size_t MemorySize() const override { return sizeof(*this) + path_.MemorySize(); }

 private:
  /// The system caches the file too. More blocks would only let a walk through a long file, or one large
  /// image, push out what was dear to build.
  static constexpr size_t kMostCachedBlocks = 24;

  void Open();
  void Close() { file_.Close(); }
  BlockHandle ReadBlock(int64_t offset);
  std::optional<size_t> ReadInto(int64_t offset, std::span<uint8_t> buffer);

  MemoryBuffer<char16_t> path_;
  CacheSet<int64_t, DataBlock> blocks_;
  std::array<std::optional<int64_t>, kMostCachedBlocks> recent_reads_;  ///< A ring of their offsets.
  size_t read_count_ = 0;
  platform::File file_;
  Finalizer<&FileDataStore::Close> closer_{this};
  int64_t length_ = 0;
};

}  // namespace qv::data_io
