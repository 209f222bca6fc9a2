#pragma once

#include <cstdint>

#include "fonts/cff_charset.h"
#include "fonts/cff_dict.h"
#include "fonts/cff_fd_select.h"
#include "fonts/cff_index.h"
#include "fonts/charstring_interpreter.h"
#include "fonts/font.h"

namespace qv::fonts::parsers {

/// A font in the Compact Font Format, bare or as the 'CFF ' table of an OpenType file. The glyphs of a
/// CID-keyed font are asked for by CID. One that the font lacks is drawn as glyph 0.
class CFF : public Font {
 public:
  /// Raises `Malformed`, also for a set of several fonts and for synthetic and multiple-master fonts.
  CFF(AppContext& ctx, const data_io::StoreRef& data);

  bool IsOutlineFont() const override { return true; }
  Matrix GetGlyphOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix) override;
  Matrix GetTextSpaceOutline(PathPoints& path, uint32_t glyph, const Matrix& to_device) override;
  FixedRect GetFontBBox() const override { return {-0.5_fx, -0.5_fx, 1_fx, 1_fx}; }
  uint32_t GetGlyphCount() const override {
    return is_cid_keyed_ ? charset_.SidCount() : charstrings_.Count();
  }
  Matrix GetFontMatrix() const override { return dictionaries_.Front().matrix; }
  SelectionKind GetSelectionKind() const override {
    return is_cid_keyed_ ? SelectionKind::ByCID : SelectionKind::ByName;
  }
  GlyphNames GetGlyphNames() override;
  GlyphNames GetBuiltInEncoding() override;
  size_t MemorySize() const override;

  /// 0 for a CID that the font lacks.
  uint32_t CIDToGlyph(uint32_t cid) const { return charset_.GlyphOf(cid); }

 protected:
  SharedRef<BitmapCache> MakeBitmapCache(const Matrix& device_matrix) override;

  /// The font matrix of a name-keyed font, as written.
  const CFFFontMatrix& ExactFontMatrix() const { return dictionaries_.Front().exact_matrix; }

  /// GetGlyphOutline for a font whose charstrings blend four masters.
  Matrix GetBlendedOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix,
                           const BlendWeights* weights);

  /// Appends a glyph in glyph units, blending by `weights` where the font has masters, and returns its font
  /// matrix as written.
  const CFFFontMatrix& AppendGlyph(PathPoints& path, uint32_t glyph, const BlendWeights* weights);

  /// The matrix that takes the points appended from `first`, in glyph units before `shape`, through
  /// `font_matrix` and `to_device`. Its products are taken in double precision, and where they are small the
  /// points are scaled down by a power of two and the matrix up, so that its numbers keep their bits.
  static Matrix PlaceOnDevice(PathPoints& path, PathPoints::Cursor first, const Matrix& shape,
                              const CFFFontMatrix& font_matrix, const Matrix& to_device);

 private:
  struct FontDictionary {
    CFFFontMatrix exact_matrix;
    Matrix matrix;  ///< Narrowed.
    CFFIndex subroutines;
  };

  void ReadFontDictionaries(data_io::BufferedStream& stream, const CFFDict& top);
  CFFIndex ReadLocalSubroutines(data_io::BufferedStream& stream, const CFFDict& dict) const;
  void ReadCharset(data_io::BufferedStream& stream, int32_t charset);
  void ReadCustomEncoding(data_io::BufferedStream& stream, std::span<std::string_view> names);
  std::string_view NameOf(data_io::BufferedStream& stream, uint32_t sid) const;

  /// The position of something that a DICT must name.
  int64_t Locate(std::optional<int32_t> offset) const;

  int64_t base_ = 0;  ///< Where the CFF data starts.
  bool is_cid_keyed_ = false;
  int32_t encoding_ = 0;
  CFFIndex strings_;
  CFFIndex global_subroutines_;
  CFFIndex charstrings_;
  Vector<FontDictionary> dictionaries_;  ///< Never empty.
  CFFCharset charset_;
  CFFFDSelect fd_select_;
};

}  // namespace qv::fonts::parsers
