/*
 * Serves blocks of a file opened at construction: GetBlock rounds the offset down to a block
 * start, looks there in the cache and slices the result, and only a miss reads through ReadBlock
 * and ReadInto.
 */
#include "data_io/file_data_store.h"

namespace qv::data_io {

FileDataStore::FileDataStore(AppContext& ctx, std::u16string_view path)
    : DataStore(ctx), path_(ctx, std::span(path)), blocks_(ctx) {
  Open();
  length_ = file_.Size();
}

void FileDataStore::Open() {
  if (!file_.Open({path_.data(), path_.size()})) ThrowError(Context(), RuntimeCode::OperationFailed);
}

BlockHandle FileDataStore::GetBlock(int64_t offset) {
  if (offset < 0 || offset > INT32_MAX) return MakeEmptyBlock(Context());
  if (!file_.IsOpen()) Open();
  // With blocks of 4096 bytes, say, offset 5000 gives start 4096 and a slice from byte 904.
  const int64_t start = offset - offset % kBlockSize;
  return SliceBlock(Context(), blocks_.FindOrCreate(start, [&] { return ReadBlock(start); }), offset - start);
}

BlockHandle FileDataStore::ReadBlock(int64_t offset) {
  // The slot reused here names the block read kMostCachedBlocks reads ago; erasing that one bounds
  // the cache.
  std::optional<int64_t>& oldest = recent_reads_[read_count_++ % kMostCachedBlocks];
  if (oldest) blocks_.Erase(*oldest);
  oldest = offset;

  const auto block = New<FixedMemoryBufferDataBlock>(Context());
  const std::optional<size_t> length = ReadInto(offset, block->Buffer());
  if (!length) {
    Close();
    ThrowError(Context(), RuntimeCode::OperationFailed);
  }
  block->SetLength(*length);
  return block;
}

std::optional<size_t> FileDataStore::ReadInto(int64_t offset, std::span<uint8_t> buffer) {
  if (const std::optional<size_t> length = file_.ReadAt(offset, buffer)) return length;
  Close();
  Open();
  return file_.ReadAt(offset, buffer);
}

}  // namespace qv::data_io
