#include "truetype/font_collection.h"

#include <algorithm>
#include <array>

#include "runtime/errors.h"

namespace qv::truetype {
namespace {

using data_io::BufferedStream;

enum NameID : uint16_t { kFamily = 1, kFullName = 4, kPostScriptName = 6 };

enum Platform : uint16_t { kUnicode = 0, kMacintosh = 1, kWindows = 3 };

/// Longer names than any that a font gives its face are not compared.
constexpr size_t kLongestName = 127;

/// More faces than any collection holds; the names of the others are not read.
constexpr uint32_t kMostFacesSearched = 256;

/// One name of the 'name' table, in ASCII without spaces; a character beyond ASCII stands as 0, which no PDF
/// name holds. Empty when the name is too long.
std::string_view ReadName(BufferedStream& stream, int64_t position, uint16_t length, bool wide,
                          std::array<char, kLongestName>& text) {
  const size_t unit = wide ? 2 : 1;
  if (length / unit > text.size()) return {};
  stream.Seek(position);
  size_t size = 0;
  for (size_t i = 0; i < length / unit; ++i) {
    const uint32_t character = stream.ReadUIntBE(unit);
    if (character == ' ') continue;
    text[size++] = character < 0x80 ? static_cast<char>(character) : '\0';
  }
  return {text.data(), size};
}

bool IsNamed(BufferedStream& stream, int64_t face, std::string_view name) {
  const std::optional<SfntTable> table = SfntDirectory(stream, face).FindTable(Tag("name"));
  if (!table) return false;
  stream.Seek(table->offset + 2);
  const uint16_t count = stream.ReadU16BE();
  const int64_t strings = table->offset + stream.ReadU16BE();
  for (uint16_t i = 0; i < count; ++i) {
    constexpr int64_t kRecordSize = 12;
    stream.Seek(table->offset + 6 + i * kRecordSize);
    const uint16_t platform = stream.ReadU16BE();
    stream.Advance(4);
    const uint16_t id = stream.ReadU16BE();
    const uint16_t length = stream.ReadU16BE();
    const uint16_t offset = stream.ReadU16BE();
    if (id != kFamily && id != kFullName && id != kPostScriptName) continue;
    if (platform != kUnicode && platform != kMacintosh && platform != kWindows) continue;
    std::array<char, kLongestName> text;
    if (ReadName(stream, strings + offset, length, platform != kMacintosh, text) == name) return true;
  }
  return false;
}

}  // namespace

int64_t FindFace(BufferedStream& stream, std::string_view name) {
  constexpr int64_t kFaceList = 12;
  stream.Seek(0);
  if (!IsCollectionTag(stream.ReadUIntBE(4))) return 0;
  stream.Advance(4);
  const uint32_t count = stream.ReadUIntBE(4);
  Require(stream.Context(), count > 0);
  const auto face_at = [&](uint32_t index) {
    stream.Seek(kFaceList + 4 * int64_t{index});
    return int64_t{stream.ReadUIntBE(4)};
  };

  for (uint32_t index = 0; !name.empty() && index < std::min(count, kMostFacesSearched); ++index) {
    const int64_t face = face_at(index);
    // A face whose names cannot be read is not the one named; the first may still serve.
    bool named = false;
    const std::optional<ErrorRecord> error =
        Try(stream.Context(), [&] { named = IsNamed(stream, face, name); });
    if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(stream.Context(), *error);
    if (named) return face;
  }
  return face_at(0);
}

}  // namespace qv::truetype
