// How to read an image's data: its components and bits, decode ranges, mask and colour key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pdf/content/image_keys.h"
#include "pdf/pdfcolor/color_space_record.h"
#include "pdf/render/color_scope.h"

namespace qv::pdf::render {

/// What an image's dictionary names as its mask.
enum class MaskKind : uint8_t { None, Stencil, ColorKey, Soft };

/// What the samples of an image are read for.
enum class ImageRole : uint8_t {
  Picture,   ///< To be painted: as colours, or as a stencil for the fill colour.
  Mask,      ///< As the opacity of another image.
  ColorKey,  ///< As its own opacity, by comparison with the ranges of its Mask array.
};

/// What the lowest and the highest sample of a component stand for, on the scale of the bytes that a colour
/// converter takes. Either may lie outside 0..255.
struct DecodeRange {
  bool operator==(const DecodeRange&) const = default;

  double first;
  double last;
};

/// The samples of a component, both ends included, that a colour key leaves unpainted.
struct ColorKeyRange {
  int32_t min;
  int32_t max;
};

/// How to read the data of an image.
struct ImageAttributes {
  int32_t BitsPerPixel() const { return components * bits_per_component; }
  /// The bytes that hold so many pixels in the image's data.
  size_t PackedBytes(int32_t pixels) const { return (size_t{1} * pixels * BitsPerPixel() + 7) / 8; }

  /// Whether the result is one byte of opacity for each pixel, rather than a colour.
  bool IsCoverage() const { return is_stencil || role != ImageRole::Picture; }
  /// Whether samples keep their values when they are unpacked, rather than being stretched over 0..255.
  bool IsRaw() const {
    return role == ImageRole::ColorKey || color_space.kind == pdfcolor::ColorSpaceKind::Indexed;
  }
  /// The highest value of an unpacked sample.
  int32_t MaxUnpackedSample() const;
  /// Whether decoding does nothing but complement every unpacked sample.
  bool IsInverted() const;
  /// An unpacked sample after the Decode array.
  uint8_t DecodeSample(size_t component, int32_t sample) const;

  ImageRole role = ImageRole::Picture;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits_per_component = 1;
  int32_t components = 1;
  bool is_stencil = false;  ///< ImageMask. It decodes to 255 where it paints, and has no colour space.
  MaskKind mask_kind = MaskKind::None;
  pdfcolor::ColorSpaceRecord color_space;
  std::span<const DecodeRange> decode;       ///< For each component, or empty if it would change nothing.
  std::span<const ColorKeyRange> color_key;  ///< For each component, in the role of that name.
};

/// Reads the dictionary of an image XObject or of an inline image. The arrays last as long as the current
/// frame of the fiber's arena. Raises `Malformed`, and `LimitExceeded` for an absurd size.
ImageAttributes ReadImageAttributes(const store::Dictionary& image, content::ImageSource source,
                                    ImageRole role, const ColorScope& scope);

}  // namespace qv::pdf::render
