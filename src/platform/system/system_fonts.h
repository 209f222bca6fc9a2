// The fonts installed on the device: requests for them, and the coverage of their characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// The repertoire that a font is asked to cover.
enum class Charset : uint8_t { Default = 1, ShiftJIS = 128, Hangeul = 129, GB2312 = 134, ChineseBig5 = 136 };

/// Names a font of the device. An installed font that covers the charset stands in for a missing face.
struct FontRequest {
  /// A leading "@" asks for the face's forms for vertical writing.
  std::string_view face;
  Charset charset = Charset::Default;
  /// Pixels to the em.
  int32_t size = 0;
};

/// The pixels that a character may touch, from its origin on the baseline.
struct CharacterCell {
  int32_t left = 0;
  int32_t width = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
};

/// One byte of coverage a pixel, rows from the top without gaps.
struct CoverageSurface {
  uint8_t* pixels;
  int32_t width;
  int32_t height;
};

/// The fonts that are installed on the device.
class SystemFonts {
 public:
  virtual ~SystemFonts() = default;

  /// Whether the font that answers the request covers its charset.
  virtual bool CoversCharset(const FontRequest& request) = 0;

  /// Nothing when no font has the character.
  virtual std::optional<CharacterCell> Measure(const FontRequest& request, char16_t character) = 0;

  /// Draws onto a clear surface, with the origin at (x, y), which may lie outside it. False on failure.
  virtual bool Draw(const FontRequest& request, char16_t character, const CoverageSurface& surface, int32_t x,
                    int32_t y) = 0;
};

/// This machine's fonts. A process pays for them only from its first question on; without fontconfig or
/// FreeType there are none.
SystemFonts& InstalledFonts();

}  // namespace platform
