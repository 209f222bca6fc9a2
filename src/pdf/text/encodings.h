#pragma once

#include "pdf/store/object.h"
#include "pdf/text/glyph_info.h"
#include "resources/font_data.h"
#include "runtime/function_ref.h"

// The Encoding of a font whose codes are single bytes. Whatever reads it raises `Malformed` where it is
// damaged.
namespace qv::pdf::text {

/// A glyph name for each code; empty where the code has none.
using CodeNames = resources::CodeNames;

/// The predefined encoding that an Encoding names, by itself or as its BaseEncoding.
fonts::EncodingKind EncodingKindOf(const store::Object& encoding);

/// Null for `Other`.
const CodeNames* EncodingNames(fonts::EncodingKind kind);

/// The names that an Encoding gives. `fallback`, the program's own encoding, which may be empty, holds where
/// it names no base, and where it names one that is not predefined; StandardEncoding stands in for an empty
/// one there. The names last as long as `fallback` and the caller's frame of the fiber's arena.
CodeNames ReadCodeNames(const store::Object& encoding, fonts::GlyphNames fallback);

/// Gives each name of a Differences array with its code, which may be too large but is never negative.
void ForEachDifference(const store::Array& differences, FunctionRef<void(size_t, std::string_view)> visit);

/// Puts the Differences of an Encoding dictionary, if it has any, into `names`; see `ReadCodeNames`.
void ApplyDifferences(const store::Dictionary& encoding, CodeNames& names);

/// Which of several glyphs of one name counts.
enum class Homonym { First, Last };

/// Sets the glyph of each code whose name some glyph bears.
void AssignGlyphsByName(const CodeNames& names, fonts::GlyphNames glyph_names, Homonym homonym,
                        PerCode<uint32_t>& glyphs);

/// The last glyph of each code's name, or else of ".notdef", or else glyph 0.
PerCode<uint32_t> GlyphsByName(const CodeNames& names, fonts::GlyphNames glyph_names);

}  // namespace qv::pdf::text
