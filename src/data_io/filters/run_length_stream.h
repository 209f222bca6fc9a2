#pragma once

#include "data_io/filters/filtered_stream.h"

namespace qv::data_io {

/// Decodes RunLengthDecode data. Truncated input ends the stream quietly.
class RunLengthDataBlockStream final : public FilteredDataBlockStream {
 public:
  explicit RunLengthDataBlockStream(const StreamRef& source) : FilteredDataBlockStream(source) {}

 private:
  size_t Decode(std::span<uint8_t> output) override;
  size_t DecoderMemorySize() const override { return sizeof(*this); }
};

}  // namespace qv::data_io
