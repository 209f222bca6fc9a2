#pragma once

#include "data_io/filters/filtered_stream.h"

namespace qv::data_io {

/// Decodes ASCII85Decode data, up to the first byte that is neither a digit, 'z' nor white space.
///
/// Reading raises `Malformed` for a 'z' inside a group and for a group that exceeds 32 bits.
class AS85DataBlockStream final : public FilteredDataBlockStream {
 public:
  explicit AS85DataBlockStream(const StreamRef& source) : FilteredDataBlockStream(source) {}

 private:
  size_t Decode(std::span<uint8_t> output) override;
  size_t DecoderMemorySize() const override { return sizeof(*this); }

  size_t DecodeGroup(uint8_t* output);
};

}  // namespace qv::data_io
