#pragma once

#include <sstream>
#include <string>

#include "pdf/cmap/char_code_map.h"
#include "pdf/store/value.h"

namespace qv::test {

/// What each code of `text` maps to, in hexadecimal: a run in parentheses, and "_" after a word space.
inline std::string MappedText(const pdf::text::CharCodeMap& map, std::string_view text) {
  std::ostringstream out;
  for (data_io::ByteSpan rest = pdf::store::AsBytes(text); !rest.empty();) {
    const pdf::text::CharCodeMapping mapping = map.MapNext(rest);
    out << std::hex << (mapping.run ? "(" : "");
    for (const char* separator = ""; const uint32_t value : mapping.Values()) {
      out << std::exchange(separator, " ") << value;
    }
    out << (mapping.run ? ")" : "") << (mapping.is_word_space ? "_" : "") << (rest.empty() ? "" : " ");
  }
  return out.str();
}

}  // namespace qv::test
