#include "data_io/filters/rc4_stream.h"

namespace qv::data_io {

StreamRef RC4DataBlockStream::WrapInRC4(const StreamRef& source, ByteSpan key) {
  if (key.empty()) return source;
  return New<RC4DataBlockStream>(source->Context(), source, key);
}

RC4DataBlockStream::RC4DataBlockStream(const StreamRef& source, ByteSpan key)
    : DataBlockStream(source->Context()), input_(source), initial_cipher_(key), cipher_(initial_cipher_) {}

BlockHandle RC4DataBlockStream::NextBlock() {
  if (!input_.Fill()) return MakeEmptyBlock(Context());
  auto block = New<FixedMemoryBufferDataBlock>(Context());
  const ByteSpan encrypted = input_.TakeUpTo(kBlockSize);
  cipher_.Crypt(encrypted, block->Buffer().data());
  block->SetLength(encrypted.size());
  return block;
}

void RC4DataBlockStream::Reset() {
  input_.Reset();
  cipher_ = initial_cipher_;
}

}  // namespace qv::data_io
