// What the BaseFont of a font tells of its face, where nothing else does.
#pragma once

#include "fonts/font_descriptor.h"
#include "fonts/standard_fonts.h"
#include "pdf/store/object.h"

namespace qv::pdf::text {

/// The BaseFont of a font or a CIDFont. Writers that give a string mean the name. Raises `Malformed` when it
/// is neither.
std::string_view ReadBaseFont(const store::Dictionary& font);

/// Without the tag "ABCDEF+" of a subset.
std::string_view WithoutSubsetTag(std::string_view base_font);

/// Whether the name is that of a common face of Latin letters, whatever its style.
bool IsLatinFaceName(std::string_view base_font);

/// The flags, stem and slant that the words of the name suggest: Bold, Italic or Oblique, Courier or Mono,
/// Times or Serif. The face is taken for Latin.
fonts::FontDescriptor GuessDescriptor(std::string_view base_font);

/// The standard Latin font that looks most like a face of this description.
fonts::StandardFont StandardFontLike(const fonts::FontDescriptor& descriptor);

/// The standard font that looks most like the one that the name suggests.
fonts::StandardFont GuessStandardFont(std::string_view base_font);

}  // namespace qv::pdf::text
