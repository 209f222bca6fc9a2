// Tells a font file's format, and reads its program.
#pragma once

#include "data_io/data_store.h"
#include "fonts/font.h"

namespace qv::fonts {

enum class FontFormat {
  CFF,    ///< Bare, or in an OpenType file.
  Type1,  ///< Recognised, but not supported.
  TrueType,
  Unknown,
};

/// Tells a font file's format from its first bytes. One that is too short or damaged to tell is unknown.
FontFormat SniffFontFormat(AppContext& ctx, const data_io::StoreRef& data);

/// The program of a font file of the given format; null unless that is CFF or TrueType. Of a collection of
/// TrueType faces, that of the face named `face_name`, or else of the first. Raises `Malformed` for a program
/// that cannot be read.
SharedRef<Font> ReadFontProgram(AppContext& ctx, FontFormat format, const data_io::StoreRef& data,
                                std::string_view face_name = {});

}  // namespace qv::fonts
