#pragma once

#include "data_io/filters/filtered_stream.h"

namespace qv::data_io {

/// Decodes ASCIIHexDecode data, up to the first byte that is neither a digit nor white space.
class AsciiHexDataBlockStream final : public FilteredDataBlockStream {
 public:
  explicit AsciiHexDataBlockStream(const StreamRef& source) : FilteredDataBlockStream(source) {}

 private:
  size_t Decode(std::span<uint8_t> output) override;
  size_t DecoderMemorySize() const override { return sizeof(*this); }

  std::optional<int> NextDigit();
};

}  // namespace qv::data_io
