#pragma once

#include <string_view>

#include "pdf/store/object.h"

namespace qv::pdf::content {

/// A key of an image dictionary, with the short form that an inline image may use for it.
struct ImageKey {
  std::string_view name;
  std::string_view abbreviation;
};

inline constexpr ImageKey kBitsPerComponentKey = {"BitsPerComponent", "BPC"};
inline constexpr ImageKey kColorSpaceKey = {"ColorSpace", "CS"};
inline constexpr ImageKey kDecodeKey = {"Decode", "D"};
inline constexpr ImageKey kFilterKey = {"Filter", "F"};
inline constexpr ImageKey kHeightKey = {"Height", "H"};
inline constexpr ImageKey kImageMaskKey = {"ImageMask", "IM"};
inline constexpr ImageKey kWidthKey = {"Width", "W"};

/// Where an image is written, which decides whether abbreviations count.
enum class ImageSource { XObject, Inline };

/// The first entry with the key; the null object when there is none.
inline store::Object FindImageKey(const store::Dictionary& image, const ImageKey& key, ImageSource source) {
  return source == ImageSource::Inline ? image.Get(key.name, key.abbreviation) : image.Get(key.name);
}

/// Raises `Malformed` for an ImageMask entry that is not a boolean.
inline bool IsImageMask(const store::Dictionary& image, ImageSource source) {
  const store::Object flag = FindImageKey(image, kImageMaskKey, source);
  return !flag.IsNull() && flag.AsBoolean();
}

}  // namespace qv::pdf::content
