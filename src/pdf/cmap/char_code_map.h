// Here, not in src/pdf/text with `qv::pdf::text`: the CMaps below the PDF fonts derive from it. The base of
// the maps from a string's codes to CIDs or Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "data_io/data_block.h"
#include "runtime/cache_list.h"

namespace qv::pdf::text {

/// The code to which word spacing applies, when it is a single byte.
inline constexpr uint8_t kSpaceCode = 32;

/// What one character code maps to: a CID, or UTF-16 units.
struct CharCodeMapping {
  /// The single value, or the run; it refers to this record.
  std::span<const uint32_t> Values() const { return run ? *run : std::span(&value, 1); }

  /// 0 for a code that maps to nothing, or to a run.
  uint32_t value = 0;
  bool is_word_space = false;
  /// Several values, such as the letters of a ligature, or none. They live as long as the map.
  std::optional<std::span<const uint32_t>> run;
};

/// Reads the character codes of a string and maps them to CIDs or to Unicode.
class CharCodeMap : public CacheValue {
 public:
  /// Takes one code, of one byte at least, off the front of `text`, which is not empty.
  virtual CharCodeMapping MapNext(data_io::ByteSpan& text) const = 0;

  /// 1 for a vertical CMap.
  virtual int32_t GetWMode() const { return 0; }

  /// False for the identity map that stands in where nothing is known about a font's characters.
  virtual bool IsValid() const { return true; }

  /// Maps a CID, written as a code of two bytes.
  CharCodeMapping MapCID(uint32_t cid) const {
    const uint8_t code[] = {static_cast<uint8_t>(cid >> 8), static_cast<uint8_t>(cid)};
    data_io::ByteSpan text = code;
    return MapNext(text);
  }
};

using CharCodeMapRef = SharedRef<CharCodeMap>;

}  // namespace qv::pdf::text
