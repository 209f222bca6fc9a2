// Here, not under `qv::text_traits_detail`'s own folder: the font programs stand on the device's fonts.
#include "fonts/system_font_faces.h"

#include "runtime/app_context.h"

namespace qv::text_traits_detail {
namespace {

using fonts::CIDCollection;
using platform::Charset;

// Both ends belong to the range.
struct CharacterRange {
  char16_t first;
  char16_t last;
};

// Must stay sorted and free of overlaps, because HasVerticalForm finds a range by binary search.
constexpr CharacterRange kJapan1VerticalForms[] = {
    {0x00B4, 0x00B4}, {0x2010, 0x2010}, {0x2015, 0x2016}, {0x2018, 0x201A}, {0x201C, 0x201E},
    {0x2025, 0x2026}, {0x203E, 0x203E}, {0x2194, 0x2194}, {0x21C4, 0x21C6}, {0x21E6, 0x21E9},
    {0x2504, 0x250B}, {0x250D, 0x250E}, {0x2511, 0x2512}, {0x2515, 0x2516}, {0x2519, 0x251A},
    {0x251E, 0x251F}, {0x2521, 0x2522}, {0x2526, 0x2527}, {0x2529, 0x252A}, {0x252D, 0x252E},
    {0x2531, 0x2532}, {0x2535, 0x2536}, {0x2539, 0x253A}, {0x253D, 0x253E}, {0x2540, 0x2541},
    {0x2543, 0x254A}, {0x261C, 0x261F}, {0x2702, 0x2702}, {0x27A1, 0x27A1}, {0x2B07, 0x2B07},
    {0x3008, 0x3011}, {0x3013, 0x3015}, {0x3018, 0x3019}, {0x301C, 0x301C}, {0x3095, 0x3096},
    {0x30FC, 0x30FC}, {0x3300, 0x3302}, {0x3304, 0x330C}, {0x330E, 0x3313}, {0x3315, 0x3317},
    {0x3319, 0x3321}, {0x3324, 0x3325}, {0x3328, 0x332A}, {0x332D, 0x3335}, {0x3337, 0x333A},
    {0x333C, 0x3348}, {0x334B, 0x334C}, {0x334E, 0x3350}, {0x3352, 0x3356}, {0x337F, 0x337F},
    {0x624C, 0x624C}, {0xFE30, 0xFE33}, {0xFE35, 0xFE44}, {0xFE47, 0xFE48}, {0xFF08, 0xFF09},
    {0xFF0E, 0xFF0E}, {0xFF1A, 0xFF1A}, {0xFF1D, 0xFF1D}, {0xFF3B, 0xFF3B}, {0xFF3D, 0xFF3D},
    {0xFF3F, 0xFF40}, {0xFF5B, 0xFF60}, {0xFFCF, 0xFFCF}, {0xFFE3, 0xFFE3}};

// Sorted for the same search; neighbours such as 0x3016 and 0x3017 may stand as ranges of one
// character.
constexpr CharacterRange kGB1VerticalForms[] = {{0x3013, 0x3013}, {0x3016, 0x3016}, {0x3017, 0x3017},
                                                {0xFF0E, 0xFF0E}, {0xFF1D, 0xFF1D}, {0xFF3B, 0xFF3B},
                                                {0xFF3D, 0xFF3D}, {0xFF5E, 0xFF5E}, {0xFFE3, 0xFFE3}};

/// The faces are named as for vertical forms, with their "@".
struct Faces {
  Charset charset;
  std::string_view sans;
  std::string_view serif;
  // Empty for a collection without a table, and then no character has a vertical form.
  std::span<const CharacterRange> vertical_forms;
};

Faces FacesOf(CIDCollection collection) {
  switch (collection) {
    case CIDCollection::Japan1: return {Charset::ShiftJIS, "@MS Gothic", "@MS Mincho", kJapan1VerticalForms};
    case CIDCollection::GB1: return {Charset::GB2312, "@SimHei", "@SimSun", kGB1VerticalForms};
    case CIDCollection::CNS1: return {Charset::ChineseBig5, "@MingLiU", "@MingLiU"};
    case CIDCollection::Korea1: return {Charset::Hangeul, "@Batang", "@Batang"};
    case CIDCollection::Other: break;
  }
  // The "@" is needed even here, since MakeFontRequest cuts off the first character of whichever
  // name it gets for horizontal writing.
  return {Charset::Default, "@Arial", "@Arial"};
}

}  // namespace

platform::FontRequest MakeFontRequest(CIDCollection collection, bool serif, bool vertical) {
  const Faces faces = FacesOf(collection);
  // Horizontal writing drops the leading "@", so "@SimSun" is requested as "SimSun".
  return {.face = (serif ? faces.serif : faces.sans).substr(vertical ? 0 : 1), .charset = faces.charset};
}

bool HasSystemFontForCollection(AppContext& ctx, CIDCollection collection, bool serif) {
  // Other is refused before the device is asked, because its Default charset stands for no
  // particular collection. The question is put for the horizontal face, whichever way the text
  // will run.
  return collection != CIDCollection::Other &&
         ctx.Traits().SystemFonts().CoversCharset(MakeFontRequest(collection, serif, false));
}

bool HasVerticalForm(CIDCollection collection, char16_t character) {
  const std::span<const CharacterRange> ranges = FacesOf(collection).vertical_forms;
  // Finds the first range that ends at or after the character, so one comparison with its start
  // settles the matter. In the Japan1 table 0x2017 arrives at the range 0x2018 to 0x201A and
  // fails, while 0x2019 arrives at the same range and passes.
  const auto range = std::ranges::lower_bound(ranges, character, {}, &CharacterRange::last);
  return range != ranges.end() && range->first <= character;
}

}  // namespace qv::text_traits_detail
