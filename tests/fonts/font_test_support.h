#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "fonts/font.h"

namespace qv::fonts {

using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b);

/// Big-endian 16-bit numbers.
Bytes Words(std::initializer_list<int> values);

Bytes BytesOf(std::string_view text);

/// An sfnt file with the given tables.
Bytes Sfnt(const std::map<std::string, Bytes>& tables, const Bytes& version = Words({1, 0}));

Bytes ReadFontFile(const std::string& path);

/// One of the installed DejaVu fonts: "Sans", "Serif" or "SansMono".
Bytes ReadDejaVu(const std::string& style);

/// The bytes must outlive the store.
data_io::StoreRef StoreOver(AppContext& ctx, const Bytes& bytes);

/// The font in the bytes, which must outlive it; null when it is refused.
SharedRef<Font> LoadFont(AppContext& ctx, const Bytes& bytes);

/// A glyph's outline after a matrix, as in "M 0 0 L 5 0 C 5 1 C 1 5 C 0 5 Z", or "error" and the code raised.
std::string DescribeOutline(AppContext& ctx, Font& font, uint32_t glyph, const Matrix& matrix = {});

}  // namespace qv::fonts
