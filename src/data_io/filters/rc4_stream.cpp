/*
 * Decrypts on demand: each block takes the input at hand, up to `kBlockSize`, and passes it
 * through `cipher_`. The keystream position must match the input position, so `Reset` and `Fork`
 * both start again from `initial_cipher_`, which no call moves on.
 */
#include "data_io/filters/rc4_stream.h"

#include <algorithm>

namespace qv::data_io {

StreamRef RC4DataBlockStream::WrapInRC4(const StreamRef& source, ByteSpan key) {
  if (key.empty()) return source;
  return New<RC4DataBlockStream>(source->Context(), source, key);
}

RC4DataBlockStream::RC4DataBlockStream(const StreamRef& source, ByteSpan key)
    : DataBlockStream(source->Context()), input_(source), initial_cipher_(key), cipher_(initial_cipher_) {}

RC4DataBlockStream::RC4DataBlockStream(const StreamRef& source, const RC4& cipher)
    : DataBlockStream(source->Context()), input_(source), initial_cipher_(cipher), cipher_(initial_cipher_) {}

StreamRef RC4DataBlockStream::Fork(int64_t offset) const {
  const StreamRef source = input_.Source()->Fork(0);
  if (!source) return nullptr;
  const auto fork = New<RC4DataBlockStream>(Context(), source, initial_cipher_);
  // The fork begins at the source's start, so the bytes before `offset` are taken and dropped
  // while the keystream skips as many. A negative offset counts as 0, and input that ends early
  // stops the loop.
  for (auto left = static_cast<uint64_t>(std::max<int64_t>(offset, 0)); left > 0 && fork->input_.Fill();) {
    const size_t count = fork->input_.TakeUpTo(left).size();
    fork->cipher_.Skip(count);
    left -= count;
  }
  return fork;
}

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
