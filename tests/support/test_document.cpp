/*
 * Serves a PDF from a string held in memory and counts what is read from it. TestDocument opens
 * the store that MakeMemoryFile creates, and later asks the same store for its count.
 */
#include "support/test_document.h"

#include <string>

namespace qv::test {
namespace {

class MemoryFile final : public data_io::DataStore {
 public:
  MemoryFile(AppContext& ctx, std::string_view bytes, size_t block_size)
      : DataStore(ctx), bytes_(bytes), block_size_(block_size) {}

  data_io::BlockHandle GetBlock(int64_t offset) override {
    if (offset < 0 || offset >= Length()) return data_io::MakeEmptyBlock(Context());
    // A block runs from `offset` to the next block boundary or the end of the file. With blocks of
    // 100, offset 250 yields bytes 250 to 299.
    const std::string_view block =
        std::string_view(bytes_).substr(offset, block_size_ - offset % block_size_);
    bytes_read_ += std::ssize(block);
    return New<data_io::VariableMemoryBufferDataBlock>(Context(), pdf::store::AsBytes(block));
  }

  int64_t Length() override { return std::ssize(bytes_); }
  size_t MemorySize() const override { return sizeof(*this); }

  int64_t BytesRead() const { return bytes_read_; }

 private:
  const std::string bytes_;
  const size_t block_size_;
  int64_t bytes_read_ = 0;
};

}  // namespace

// The cast holds because both constructors open a store from MakeMemoryFile.
int64_t TestDocument::BytesRead() const { return static_cast<const MemoryFile&>(*Data()).BytesRead(); }

data_io::StoreRef MakeMemoryFile(AppContext& ctx, std::string_view bytes, size_t block_size) {
  return New<MemoryFile>(ctx, bytes, block_size);
}

}  // namespace qv::test
