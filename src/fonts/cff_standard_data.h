#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The strings, charsets and encodings that the Compact Font Format predefines. A string is known by its SID.

namespace qv::fonts::parsers {

inline constexpr uint32_t kStandardStringCount = 391;
inline constexpr int64_t kPredefinedCharsetCount = 3;
inline constexpr int64_t kPredefinedEncodingCount = 2;

/// Consecutive glyphs or codes that have consecutive SIDs, or CIDs.
struct SidRange {
  uint32_t first;
  uint32_t first_sid;
  uint32_t count;
};

/// The SID must be below `kStandardStringCount`.
std::string_view StandardString(uint32_t sid);

/// The SIDs by glyph of charset 0 (ISO Latin), 1 (Expert) or 2 (ExpertSubset).
std::span<const SidRange> PredefinedCharset(int64_t number);

/// The SIDs by code of encoding 0 (Standard) or 1 (Expert).
std::span<const SidRange> PredefinedEncoding(int64_t number);

/// 0, which is ".notdef", for a code that the Standard encoding does not use.
uint32_t StandardEncodingSid(uint32_t code);

}  // namespace qv::fonts::parsers
