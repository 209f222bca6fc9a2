#pragma once

#include <optional>

#include "data_io/filters/filter_input.h"

namespace qv::data_io {

/// Turns a decoding routine into a stream of blocks of at most `kBlockSize` bytes.
///
/// The last byte decoded is held back until more follow or the decoder finishes. A reader that stops at the
/// last byte it expects has therefore driven the decoder over its end-of-data marker as well.
class FilteredDataBlockStream : public DataBlockStream {
 public:
  BlockHandle NextBlock() final;
  void Reset() final;
  bool AtEnd() final { return finished_; }
  size_t MemorySize() const final { return DecoderMemorySize() + input_.SourceMemorySize(); }

 protected:
  /// The least room that `Decode` is given.
  static constexpr size_t kMinRoom = kBlockSize - 1;

  explicit FilteredDataBlockStream(const StreamRef& source)
      : DataBlockStream(source->Context()), input_(source) {}

  /// Decodes into `output` and returns the number of bytes written, which may be any that fits.
  virtual size_t Decode(std::span<uint8_t> output) = 0;

  /// Returns the decoder to its state after construction.
  virtual void ResetDecoder() {}

  virtual size_t DecoderMemorySize() const = 0;

  FilterInput& Input() { return input_; }

  /// Says that what the current `Decode` writes is the last of the data.
  void Finish() { finished_ = true; }

 private:
  FilterInput input_;
  YieldPacer pacer_;  ///< Counts the output, which can be a million times the input.
  std::optional<uint8_t> held_back_;
  bool finished_ = false;
};

}  // namespace qv::data_io
