/*
 * Builds font files in memory, reads them from disk and turns outlines into text that tests can
 * compare. Words, BytesOf and the + operator make up the pieces from which Sfnt assembles a file.
 * LoadFont runs bytes through format detection and parsing, and DescribeOutline writes down what a
 * font draws.
 */
#include "fonts/font_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "fonts/font_loading.h"

namespace qv::fonts {

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Words(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int value : values) {
    // Storing into a byte keeps the low 8 bits, so 258 becomes 1, 2 and a value above 65535 loses
    // its top.
    bytes.push_back(value >> 8);
    bytes.push_back(value);
  }
  return bytes;
}

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

Bytes Sfnt(const std::map<std::string, Bytes>& tables, const Bytes& version) {
  const int count = std::ssize(tables);
  Bytes directory = version + Words({count, 0, 0, 0});
  Bytes data;
  for (const auto& [tag, table] : tables) {
    // Data starts after a 12-byte header and 16 bytes for each table, so a single table lies at 28
    // and the first of two at 44. Offsets and sizes are written as one low word and must stay
    // below 65536. Tags must have four characters.
    const int offset = 12 + 16 * count + std::ssize(data);
    directory = directory + BytesOf(tag) + Words({0, 0, 0, offset, 0, static_cast<int>(table.size())});
    data = data + table;
  }
  return directory + data;
}

Bytes ReadFontFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // The check does not stop the caller, which gets no bytes from a file that fails to open.
  EXPECT_TRUE(file) << path;
  std::ostringstream contents;
  contents << file.rdbuf();
  return BytesOf(contents.view());
}

Bytes ReadDejaVu(const std::string& style) {
  return ReadFontFile("/usr/share/fonts/truetype/dejavu/DejaVu" + style + ".ttf");
}

data_io::StoreRef StoreOver(AppContext& ctx, const Bytes& bytes) {
  return New<data_io::RawDataStore>(ctx, bytes);
}

SharedRef<Font> LoadFont(AppContext& ctx, const Bytes& bytes) {
  const data_io::StoreRef data = StoreOver(ctx, bytes);
  SharedRef<Font> font;
  const std::optional<ErrorRecord> error =
      Try(ctx, [&] { font = ReadFontProgram(ctx, SniffFontFormat(ctx, data), data); });
  // Only malformed data counts as a refusal; running out of memory, for one, is passed on to the
  // caller.
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx, *error);
  return font;
}

std::string DescribeOutline(AppContext& ctx, Font& font, uint32_t glyph, const Matrix& matrix) {
  PathPoints path(ctx, 32);
  Matrix out;
  if (const auto error = Try(ctx, [&] { out = font.GetGlyphOutline(path, glyph, matrix); })) {
    return "error " + std::to_string(error->code);
  }
  std::ostringstream text;
  for (const PackedPoint point : path) {
    // The string is indexed by the path code, so its letters must keep the order of PathCode. Each
    // of a curve's three points gets its own C.
    text << ' ' << "MLCZ"[static_cast<int>(point.Code())];
    if (point.Code() == PathCode::Close) continue;
    const FixedPoint position = TransformPoint(point.Position(), out);
    for (const Fixed16_16 value : {position.x, position.y})
      text << ' ' << std::round(value.ToDouble() * 100) / 100;
  }
  // Drops the leading space; an empty outline stays an empty string.
  return text.str().erase(0, 1);
}

}  // namespace qv::fonts
