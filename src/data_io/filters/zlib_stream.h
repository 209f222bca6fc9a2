#pragma once

#include <zlib.h>

#include "data_io/filters/filtered_stream.h"
#include "runtime/scope_guards.h"

namespace qv::data_io {

/// Decodes FlateDecode data. Corrupt or truncated input ends the stream quietly; zlib's memory counts against
/// the budget, and running out of it raises `OutOfMemory`.
class ZlibDataBlockStream final : public FilteredDataBlockStream {
 public:
  explicit ZlibDataBlockStream(const StreamRef& source);

 private:
  size_t Decode(std::span<uint8_t> output) override;
  void ResetDecoder() override;
  size_t DecoderMemorySize() const override { return sizeof(*this) + zlib_bytes_; }

  /// Frees whatever zlib holds.
  void End();

  static void* ZlibAlloc(void* opaque, uInt items, uInt size);

  z_stream zlib_{};
  size_t zlib_bytes_ = 0;  ///< zlib frees nothing before its end.
  Finalizer<&ZlibDataBlockStream::End> finalizer_{this};
};

}  // namespace qv::data_io
