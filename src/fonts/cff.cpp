/*
 * Finds the tables of CFF data once, then draws glyphs from them on demand. The constructor walks
 * the structures at the front, follows the offsets in the Top DICT, which count from base_, and
 * keeps the indexes, charset and font dictionaries. Later calls open a stream of their own and
 * read through those indexes. Outline requests meet in AppendGlyph, which returns the glyph's font
 * matrix in double precision for its caller to work into the final one.
 */
#include "fonts/cff.h"

#include <cmath>

#include "fonts/outline_bitmap_cache.h"
#include "truetype/sfnt_directory.h"

namespace qv::fonts::parsers {
namespace {

using data_io::BufferedDataStore;
using data_io::BufferedStream;

constexpr uint32_t kMostFontDictionaries = 256;
constexpr CFFFontMatrix kDefaultFontMatrix = {0.001, 0, 0, 0.001, 0, 0};
// Stands in for a missing Top DICT matrix when a font dictionary has its own; the default there
// would scale by a thousandth twice.
constexpr CFFFontMatrix kIdentity = {1, 0, 0, 1, 0, 0};
/// Points keep 16 - 10 fraction bits of a unit when they are scaled down.
constexpr int kMostPointShift = 10;

class CFFBitmapCache final : public OutlineBitmapCache {
 public:
  CFFBitmapCache(AppContext& ctx, const Matrix& device_matrix) : OutlineBitmapCache(ctx, device_matrix) {}

 private:
  Matrix GetOutline(PathPoints& path, uint32_t key, Font& font) override {
    return font.GetTextSpaceOutline(path, key, DeviceMatrix());
  }
};

int64_t FindCFFData(BufferedStream& stream) {
  if (!truetype::IsSfntVersion(stream.ReadUIntBE(4))) return 0;
  const std::optional<truetype::SfntTable> table =
      truetype::SfntDirectory(stream).FindTable(truetype::Tag("CFF "));
  Require(stream.Context(), table.has_value());
  return table->offset;
}

/// `matrix` with `replacement` as its first step in place of `first`. Font matrices have too few significant
/// bits for an inverse in fixed point.
Matrix ReplaceFirstStep(const Matrix& matrix, const Matrix& first, const Matrix& replacement) {
  const auto cross = [](Fixed16_16 a, Fixed16_16 b, Fixed16_16 c, Fixed16_16 d) {
    return a.ToDouble() * d.ToDouble() - b.ToDouble() * c.ToDouble();
  };
  const double determinant = cross(first.a, first.b, first.c, first.d);
  if (replacement == first || determinant == 0) return matrix;

  // Solves (u, v) * first = (x, y) by Cramer's rule. With a and d at 65/65536 in `first` and
  // 131/65536 in `replacement`, and zeros elsewhere, the new a and d are 131/65, about 2.015.
  const auto undo = [&](Fixed16_16 x, Fixed16_16 y) {
    return FixedPoint{Fixed16_16::FromDouble(cross(x, y, first.c, first.d) / determinant),
                      Fixed16_16::FromDouble(cross(first.a, first.b, x, y) / determinant)};
  };
  const auto [a, b] = undo(replacement.a, replacement.b);
  const auto [c, d] = undo(replacement.c, replacement.d);
  // Translation comes after the linear part, so the old one is subtracted before the rest is
  // undone.
  const auto [e, f] = undo(replacement.e - first.e, replacement.f - first.f);
  return MatrixConcat({a, b, c, d, e, f}, matrix);
}

}  // namespace

CFF::CFF(AppContext& ctx, const data_io::StoreRef& data)
    : Font(ctx, data), dictionaries_(ctx), charset_(ctx), fd_select_(ctx) {
  BufferedDataStore stream(ctx, data);
  base_ = FindCFFData(stream);
  stream.Seek(base_);
  const data_io::ByteSpan header = stream.Take(4);
  const uint8_t major_version = header[0];
  const uint8_t header_size = header[2];
  Require(ctx, major_version == 1);

  const CFFIndex names(stream, base_ + header_size);
  Require(ctx, names.Count() == 1);
  // No offsets lead to these structures; each begins where the one before it ends, so they must be
  // opened in this order.
  const CFFIndex top_dicts(stream, names.End(stream));
  strings_ = CFFIndex(stream, top_dicts.End(stream));
  global_subroutines_ = CFFIndex(stream, strings_.End(stream));

  const CFFDict top = ParseCFFDict(ctx, top_dicts.Read(stream, 0));
  is_cid_keyed_ = top.is_cid_keyed;
  encoding_ = top.encoding;
  // The order matters: FDSelect is checked against the number of dictionaries, and both it and the
  // charset need the count of charstrings.
  ReadFontDictionaries(stream, top);
  charstrings_ = CFFIndex(stream, Locate(top.charstrings));
  ReadCharset(stream, top.charset);
  if (is_cid_keyed_) {
    stream.Seek(Locate(top.fd_select));
    fd_select_.Read(stream, charstrings_.Count(), dictionaries_.size());
  }
}

int64_t CFF::Locate(std::optional<int32_t> offset) const {
  Require(Context(), offset.has_value());
  return base_ + *offset;
}

void CFF::ReadFontDictionaries(BufferedStream& stream, const CFFDict& top) {
  const CFFFontMatrix top_matrix = top.font_matrix.value_or(kDefaultFontMatrix);
  if (!is_cid_keyed_) {
    Require(Context(), top.private_dict.has_value());
    dictionaries_.PushBack({top_matrix, NarrowFontMatrix(top_matrix), ReadLocalSubroutines(stream, top)});
    return;
  }

  const CFFIndex fd_array(stream, Locate(top.fd_array));
  // At least one keeps dictionaries_ from being empty, which GetFontMatrix relies on.
  Require(Context(), fd_array.Count() >= 1 && fd_array.Count() <= kMostFontDictionaries);
  for (uint32_t i = 0; i < fd_array.Count(); ++i) {
    const CFFDict dict = ParseCFFDict(Context(), fd_array.Read(stream, i));
    // A dictionary's matrix applies before the Top DICT's. If just one is written it stands alone,
    // and if neither is, the default does.
    const CFFFontMatrix matrix = dict.font_matrix
                                     ? ConcatFontMatrices(top.font_matrix.value_or(kIdentity), *dict.font_matrix)
                                     : top_matrix;
    dictionaries_.PushBack({matrix, NarrowFontMatrix(matrix), ReadLocalSubroutines(stream, dict)});
  }
}

CFFIndex CFF::ReadLocalSubroutines(BufferedStream& stream, const CFFDict& dict) const {
  // Writers leave out the Private DICT of a font dictionary that needs nothing of it; other readers take it
  // for an empty one.
  if (!dict.private_dict) return CFFIndex();
  Require(Context(), dict.private_dict->size >= 0 && dict.private_dict->size <= kLongestCFFObject);
  const int64_t start = base_ + dict.private_dict->offset;
  stream.Seek(start);
  const std::optional<int32_t> offset =
      ParseCFFDict(Context(), stream.Take(dict.private_dict->size)).subroutines;
  // Subrs counts from the start of the Private DICT, not of the CFF data, hence `start` and not
  // Locate.
  return offset ? CFFIndex(stream, start + *offset) : CFFIndex();
}

void CFF::ReadCharset(BufferedStream& stream, int32_t charset) {
  const uint32_t glyph_count = charstrings_.Count();
  if (charset < 0 || charset >= kPredefinedCharsetCount) {
    stream.Seek(Locate(charset));
    charset_.Read(stream, glyph_count);
  } else if (is_cid_keyed_) {
    // The predefined charsets name glyphs by SID, which means nothing to a CID-keyed font, so CID
    // n is simply glyph n here.
    charset_.Assign(std::array{SidRange{0, 0, glyph_count}}, glyph_count);
  } else {
    charset_.Assign(PredefinedCharset(charset), glyph_count);
  }
}

Matrix CFF::GetGlyphOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix) {
  return GetBlendedOutline(path, glyph, matrix, nullptr);
}

Matrix CFF::GetTextSpaceOutline(PathPoints& path, uint32_t glyph, const Matrix& to_device) {
  // Taken before AppendGlyph runs, so that points already in the path are not scaled again.
  const PathPoints::Cursor first = path.end();
  return PlaceOnDevice(path, first, {}, AppendGlyph(path, glyph, nullptr), to_device);
}

// `matrix` is expected to begin with GetFontMatrix, the first dictionary's. A glyph from another
// dictionary gets its own matrix in that place; in a name-keyed font nothing changes.
Matrix CFF::GetBlendedOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix,
                              const BlendWeights* weights) {
  return ReplaceFirstStep(matrix, GetFontMatrix(), NarrowFontMatrix(AppendGlyph(path, glyph, weights)));
}

const CFFFontMatrix& CFF::AppendGlyph(PathPoints& path, uint32_t glyph, const BlendWeights* weights) {
  if (is_cid_keyed_) glyph = CIDToGlyph(glyph);
  if (glyph >= charstrings_.Count()) glyph = 0;
  const std::optional<uint8_t> number = is_cid_keyed_ ? fd_select_.DictionaryOf(glyph) : 0;
  Require(Context(), number.has_value());
  const FontDictionary& dictionary = dictionaries_[*number];

  BufferedDataStore stream(Context(), Data());
  const CharStringResources resources = {charstrings_, global_subroutines_, dictionary.subroutines, charset_,
                                         weights};
  CharStringInterpreter(stream, resources, path).RunCharString(glyph);
  return dictionary.exact_matrix;
}

Matrix CFF::PlaceOnDevice(PathPoints& path, PathPoints::Cursor first, const Matrix& shape,
                          const CFFFontMatrix& font_matrix, const Matrix& to_device) {
  const auto wide = [](const Matrix& m) -> CFFFontMatrix {
    return {m.a.ToDouble(), m.b.ToDouble(), m.c.ToDouble(), m.d.ToDouble(), m.e.ToDouble(), m.f.ToDouble()};
  };
  const auto [a, b, c, d, e, f] =
      ConcatFontMatrices(ConcatFontMatrices(wide(shape), font_matrix), wide(to_device));
  const double largest = std::max({std::abs(a), std::abs(b), std::abs(c), std::abs(d)});
  // Finds the smallest shift, up to the limit, that brings the largest factor to 1 or more. For
  // 0.001 at 12 pixels to the em that factor is 0.012, and 0.012 * 128 = 1.536 gives shift 7. In
  // 16.16 that is 100663 units and not 786, so rounding costs far less.
  int shift = 0;
  while (shift < kMostPointShift && largest * (1 << shift) < 1) ++shift;
  if (shift > 0) {
    const int32_t half = 1 << (shift - 1);
    for (; first != path.end(); ++first) {
      if (first->Code() == PathCode::Close) continue;
      const FixedPoint p = first->Position();
      const auto scaled = [&](Fixed16_16 v) {
        return Fixed16_16::FromRaw(static_cast<int32_t>((int64_t{v.raw} + half) >> shift));
      };
      *first = PackedPoint(first->Code(), {scaled(p.x), scaled(p.y)});
    }
  }
  const auto nearest = [](double value) { return Fixed16_16::FromDouble(std::round(value * 65536) / 65536); };
  const double scale = 1 << shift;
  // e and f are added after the points have been multiplied, so scaling them too would move the
  // glyph.
  return {nearest(a * scale), nearest(b * scale), nearest(c * scale), nearest(d * scale), nearest(e), nearest(f)};
}

std::string_view CFF::NameOf(BufferedStream& stream, uint32_t sid) const {
  if (sid < kStandardStringCount) return StandardString(sid);
  // The copy lets the name outlive the caller's stream, which is gone once GetGlyphNames has
  // returned.
  const data_io::ByteSpan name = Context().Arena().Copy(strings_.Read(stream, sid - kStandardStringCount));
  return {reinterpret_cast<const char*>(name.data()), name.size()};
}

GlyphNames CFF::GetGlyphNames() {
  if (is_cid_keyed_) return {};
  BufferedDataStore stream(Context(), Data());
  const std::span<std::string_view> names = Context().Arena().NewArray(charstrings_.Count(), kNotDefined);
  for (const SidRange& range : charset_.Ranges()) {
    // CFFCharset cuts its ranges at the glyph count, so the index stays inside `names`. Glyphs
    // beyond a short predefined charset stay kNotDefined.
    for (uint32_t i = 0; i < range.count; ++i) names[range.first + i] = NameOf(stream, range.first_sid + i);
  }
  return names;
}

GlyphNames CFF::GetBuiltInEncoding() {
  if (is_cid_keyed_) return {};
  const std::span<std::string_view> names = Context().Arena().NewArray(kCodeCount, kNotDefined);
  if (encoding_ < 0 || encoding_ >= kPredefinedEncodingCount) {
    BufferedDataStore stream(Context(), Data(), Locate(encoding_));
    ReadCustomEncoding(stream, names);
    return names;
  }
  for (const SidRange& range : PredefinedEncoding(encoding_)) {
    for (uint32_t i = 0; i < range.count; ++i) names[range.first + i] = StandardString(range.first_sid + i);
  }
  return names;
}

void CFF::ReadCustomEncoding(BufferedStream& stream, std::span<std::string_view> names) {
  constexpr uint8_t kHasSupplements = 0x80;
  // The qualified call gets this class's names even when a subclass overrides GetGlyphNames.
  const GlyphNames glyph_names = CFF::GetGlyphNames();
  const uint8_t format = stream.ReadByte();

  // As in a charset, the format's number is the size of a range's count.
  const size_t count_size = format & ~kHasSupplements;
  Require(Context(), count_size <= 1);
  size_t glyph = 1;
  for (uint8_t ranges = stream.ReadByte(); ranges > 0; --ranges) {
    const size_t first = stream.ReadByte();
    // Format 0 reads no count, so each range is a single code. In format 1, first 65 and count 2
    // give codes 65 to 67 to three glyphs in a row.
    const size_t last = first + stream.ReadUIntBE(count_size);
    for (size_t code = first; code <= last; ++code, ++glyph) {
      if (code < kCodeCount && glyph < glyph_names.size()) names[code] = glyph_names[glyph];
    }
  }

  if (!(format & kHasSupplements)) return;
  // NameOf moves its stream into the string data, so it needs another than the one that is reading
  // the supplements.
  BufferedDataStore strings(Context(), Data());
  for (uint8_t supplements = stream.ReadByte(); supplements > 0; --supplements) {
    const uint8_t code = stream.ReadByte();
    // Comes after the ranges, so a supplement replaces a name that a range gave to the same code.
    names[code] = NameOf(strings, stream.ReadU16BE());
  }
}

size_t CFF::MemorySize() const {
  return Font::MemorySize() + sizeof(CFF) - sizeof(Font) + dictionaries_.MemorySize() +
         charset_.MemorySize() + fd_select_.MemorySize();
}

SharedRef<BitmapCache> CFF::MakeBitmapCache(const Matrix& device_matrix) {
  return New<CFFBitmapCache>(Context(), device_matrix);
}

}  // namespace qv::fonts::parsers
