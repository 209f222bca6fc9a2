#pragma once

#include "data_io/filters/filter_input.h"
#include "data_io/rc4.h"

namespace qv::data_io {

/// Decrypts a stream with RC4.
class RC4DataBlockStream final : public DataBlockStream {
 public:
  /// The decrypted stream, or `source` itself when the key is empty.
  static StreamRef WrapInRC4(const StreamRef& source, ByteSpan key);

  RC4DataBlockStream(const StreamRef& source, ByteSpan key);
  /// Decrypts with a cipher keyed already.
  RC4DataBlockStream(const StreamRef& source, const RC4& cipher);

  BlockHandle NextBlock() override;
  void Reset() override;
  bool AtEnd() override { return input_.AtEnd(); }
  size_t MemorySize() const override { return sizeof(*this) + input_.SourceMemorySize(); }
  /// Where the source forks, the keystream is run on to the offset.
  StreamRef Fork(int64_t offset) const override;

 private:
  FilterInput input_;
  const RC4 initial_cipher_;
  RC4 cipher_;
};

}  // namespace qv::data_io
