#pragma once

#include <array>
#include <optional>

#include "data_io/filters/filtered_stream.h"

namespace qv::data_io {

/// Decodes LZWDecode data. A code that is not in the table, or truncated input, ends the stream quietly.
class LzwDataBlockStream final : public FilteredDataBlockStream {
 public:
  /// With `early_change`, which is PDF's default, codes grow wider one code before they have to.
  LzwDataBlockStream(const StreamRef& source, bool early_change);

 private:
  static constexpr uint32_t kClearCode = 256;
  static constexpr uint32_t kEndCode = 257;
  static constexpr uint32_t kFirstFreeCode = 258;
  static constexpr uint32_t kMinCodeWidth = 9;
  static constexpr uint32_t kMaxCodeWidth = 12;
  static constexpr uint32_t kCodeCount = 1 << kMaxCodeWidth;

  /// A string: that of the code `prefix`, then one more byte.
  struct Entry {
    uint32_t prefix : kMaxCodeWidth;
    uint32_t length : kMaxCodeWidth;
    uint32_t last_byte : 8;
  };

  size_t Decode(std::span<uint8_t> output) override;
  void ResetDecoder() override;
  size_t DecoderMemorySize() const override { return sizeof(*this); }

  void ClearTable();
  uint32_t ReadCode();
  void WriteString(uint32_t code, std::span<uint8_t> string) const;
  void GrowTable(uint32_t code, uint8_t first_byte);

  const bool early_change_;
  uint32_t bits_ = 0;
  uint32_t bit_count_ = 0;
  uint32_t code_width_ = kMinCodeWidth;
  uint32_t code_limit_ = kFirstFreeCode;  ///< Codes below this are defined.
  bool last_entry_open_ = false;          ///< Its last byte is the first of the string that comes next.
  std::optional<uint32_t> pending_code_;  ///< Read, but its string did not fit in the block.
  std::array<Entry, kCodeCount> table_;
};

}  // namespace qv::data_io
