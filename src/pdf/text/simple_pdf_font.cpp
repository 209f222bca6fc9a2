#include "pdf/text/simple_pdf_font.h"

#include "data_io/data_store_from_stream.h"
#include "fonts/faux_font.h"
#include "fonts/type1_encoding.h"
#include "pdf/store/stream_data.h"
#include "pdf/text/base_font_name.h"
#include "pdf/text/encodings.h"
#include "pdf/text/glyph_list.h"
#include "pdf/text/substitute_descriptor.h"
#include "pdf/text/widths.h"
#include "runtime/app_context.h"
#include "runtime/new.h"

namespace qv::pdf::text {
namespace {

using fonts::SelectionKind;
using fonts::StandardFont;

bool HasDifferences(const store::Object& encoding) {
  return encoding.IsDictionary() && encoding.AsDictionary().Has("Differences");
}

/// Sets the glyph of each named code by the character of its name, where the program's Unicode cmap has it.
/// A damaged cmap leaves the codes as they were.
void AssignGlyphsByCharacter(AppContext& ctx, const CodeNames& names, fonts::Font& program,
                             PerCode<uint32_t>& glyphs) {
  std::array<char16_t, fonts::kCodeCount> characters;
  std::ranges::transform(names, characters.begin(), NameCharacter);
  std::span<const uint16_t> found;
  const auto error = Try(ctx, [&] { found = program.MapCharactersToGlyphs(characters); });
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx, *error);
  for (size_t code = 0; code < found.size(); ++code) {
    if (found[code] != 0) glyphs[code] = found[code];
  }
}

/// A name of the Differences goes by the program's glyph names, and failing those by its character.
PerCode<uint32_t> GlyphsByCmap(const store::Object& encoding, fonts::Font& program,
                               std::span<const uint16_t> mapped, fonts::GlyphNames glyph_names) {
  PerCode<uint32_t> glyphs{};
  std::ranges::copy(mapped, glyphs.begin());
  if (HasDifferences(encoding)) {
    CodeNames differences;
    ApplyDifferences(encoding.AsDictionary(), differences);
    AssignGlyphsByCharacter(encoding.Context(), differences, program, glyphs);
    AssignGlyphsByName(differences, glyph_names, Homonym::First, glyphs);
  }
  return glyphs;
}

/// The names that the codes of a program that selects by cmap stand for.
CodeNames NamesBesideCmap(const store::Object& encoding, fonts::GlyphNames fallback) {
  CodeNames names;
  const CodeNames* base = EncodingNames(EncodingKindOf(encoding));
  std::ranges::copy(base ? *base : fallback, names.begin());
  if (encoding.IsDictionary()) ApplyDifferences(encoding.AsDictionary(), names);
  return names;
}

PerCode<Fixed16_16> ListedWidths(const store::Dictionary& font) {
  const Optional<store::Dictionary> descriptor = font.GetOptionalDictionary("FontDescriptor");
  return ReadWidths(font, descriptor ? descriptor->GetFixedOr("MissingWidth", 0_fx) : 0_fx);
}

/// The same for a font with a program of its own: a code that the list does not reach takes MissingWidth, or
/// with none the program's own advance where it keeps one.
PerCode<Fixed16_16> ListedWidths(const store::Dictionary& font, const store::Dictionary& descriptor,
                                 fonts::Font& program, const PerCode<uint32_t>& glyphs) {
  if (const std::optional<Fixed16_16> missing = descriptor.GetOptionalFixed("MissingWidth"))
    return ReadWidths(font, *missing);
  PerCode<Fixed16_16> others{};
  const std::span<const uint16_t> advances = program.GetAdvanceWidths(glyphs);
  if (advances.size() == glyphs.size()) {
    std::ranges::transform(advances, others.begin(),
                           [](uint16_t advance) { return Fixed16_16::FromInt(advance); });
  }
  return ReadWidths(font, others);
}

/// For a font that is not embedded and lacks a descriptor, or the Flags of one: the face that its name
/// suggests. None for any other font.
std::optional<fonts::FontDescriptor> GuessUndescribedFace(const Optional<store::Dictionary>& descriptor,
                                                          std::string_view base_font) {
  if (descriptor) {
    if (descriptor->Has("Flags")) return std::nullopt;
    for (const std::string_view key : {"FontFile", "FontFile2", "FontFile3"}) {
      if (descriptor->Has(key)) return std::nullopt;
    }
  }
  return GuessDescriptor(base_font);
}

/// The published width of each code's glyph. It goes by name, since an embedded program numbers its glyphs in
/// its own way. A program that selects by cmap has no `names`.
PerCode<Fixed16_16> StandardWidths(const store::Object& encoding, StandardFont standard,
                                   const std::optional<CodeNames>& names) {
  AppContext& ctx = encoding.Context();
  Require(ctx, standard != StandardFont::None);
  const SharedRef<fonts::Font> model = fonts::MakeStandardFont(ctx, standard);
  const PerCode<uint32_t> glyphs = GlyphsByName(
      names ? *names : NamesBesideCmap(encoding, model->GetBuiltInEncoding()), model->GetGlyphNames());

  const resources::GlyphWidths& published = fonts::StandardFontWidths(standard);
  PerCode<Fixed16_16> widths;
  std::ranges::transform(glyphs, widths.begin(),
                         [&](uint32_t glyph) { return Fixed16_16::FromInt(published[glyph]); });
  return widths;
}

/// For a font that is neither standard nor given widths: the advances that its program keeps, as a TrueType
/// program does. Raises `Malformed` for other programs.
PerCode<Fixed16_16> ProgramWidths(AppContext& ctx, fonts::Font& program, const PerCode<uint32_t>& glyphs) {
  const std::span<const uint16_t> advances = program.GetAdvanceWidths(glyphs);
  Require(ctx, advances.size() == glyphs.size());
  PerCode<Fixed16_16> widths;
  std::ranges::transform(advances, widths.begin(),
                         [](uint16_t advance) { return Fixed16_16::FromInt(advance); });
  return widths;
}

/// A standard font with no descriptor takes the widths that its dictionary lists over the published ones, as
/// other readers do. A damaged list leaves the published widths, as it did when all lists were ignored.
PerCode<Fixed16_16> ListedOverStandardWidths(const store::Dictionary& font,
                                             const PerCode<Fixed16_16>& standard) {
  if (!font.Has("Widths")) return standard;
  PerCode<Fixed16_16> widths = standard;
  const auto error = Try(font.Context(), [&] { widths = ReadWidths(font, standard); });
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(font.Context(), *error);
  return widths;
}

Owned<GlyphInfo> MakeWalk(AppContext& ctx, const PerCode<uint32_t>& glyphs, PerCode<Fixed16_16> widths) {
  for (Fixed16_16& width : widths) width = width / kUnitsPerEm;
  return New<SimpleGlyphInfo>(ctx, glyphs, widths);
}

/// A substitute has Latin glyphs only, so a symbolic font must claim an unaltered Latin encoding.
bool IsPlainEncoding(const store::Object& encoding) {
  return encoding.IsName() || (encoding.IsDictionary() && !HasDifferences(encoding));
}

/// What the codes of the built-in ZapfDingbats show, which its glyph names do not tell.
resources::CodeCharacters DingbatCharacters(AppContext& ctx, const GlyphInfo& walk) {
  resources::CodeCharacters characters;
  for (size_t code = 0; code < characters.size(); ++code) {
    const uint8_t byte = static_cast<uint8_t>(code);
    data_io::ByteSpan text(&byte, 1);
    const uint32_t glyph = walk.NextGlyph(ctx, text).glyph;
    characters[code] =
        glyph < resources::kDingbatCharacters.size() ? resources::kDingbatCharacters[glyph] : 0;
  }
  return characters;
}

/// The masters' glyphs and then the ligatures drawn from their letters.
using SubstituteNames =
    std::array<std::string_view, resources::kMasterGlyphCount + fonts::substitution::kLigatureCount>;

const SubstituteNames& SubstituteGlyphNames() {
  static const SubstituteNames names = [] {
    SubstituteNames all;
    std::ranges::copy(fonts::substitution::kLigatureNames,
                      std::ranges::copy(resources::kMasterGlyphNames, all.begin()).out);
    return all;
  }();
  return names;
}

/// The encoding of the Type 1 program in the descriptor's FontFile, which is not otherwise read.
fonts::GlyphNames EncodingOfType1Program(const store::Dictionary& descriptor) {
  const store::Object file = descriptor.Get("FontFile");
  if (!file.IsStream()) return {};
  AppContext& ctx = descriptor.Context();
  const data_io::StoreRef data =
      New<data_io::DataStoreFromStream>(ctx, data_io::OpenStreamData(file, {.abbreviations = true}));
  const store::Object length = file.AsDictionary().Get("Length1");
  return fonts::ReadType1Encoding(ctx, data, length.IsInteger() ? length.AsInteger() : 0);
}

/// The names that a font gives its codes, over the encoding of its rejected program.
struct NamesOverProgram {
  CodeNames names;
  /// The codes that the Differences name. Only these are sure to have widths for their names: typesetters
  /// give the widths of another encoding to the others.
  PerCode<bool> differ{};
};

/// None when the font names no codes, or its Encoding is damaged: such a font has always been left out, and
/// still is.
std::optional<NamesOverProgram> ReadNamesOverProgram(const store::Dictionary& descriptor,
                                                     const store::Object& encoding) {
  AppContext& ctx = descriptor.Context();
  std::optional<NamesOverProgram> read;
  const auto error = Try(ctx, [&] {
    const fonts::GlyphNames built_in = EncodingOfType1Program(descriptor);
    if (!encoding.IsDictionary() && built_in.empty()) return;
    read = NamesOverProgram{.names = ReadCodeNames(encoding, built_in)};
    const auto differences =
        encoding.IsDictionary() ? encoding.AsDictionary().GetOptionalArray("Differences") : std::nullopt;
    if (!differences) return;
    ForEachDifference(*differences, [&](size_t code, std::string_view) {
      if (code < read->differ.size()) read->differ[code] = true;
    });
  });
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx, *error);
  return error ? std::nullopt : read;
}

/// Whether the substitute can stand for a font whose codes have these glyphs: at least half of the named
/// codes are glyphs of the masters, and not all of those are spaces. Math and symbol fonts fail.
bool IsLatin(const PerCode<uint32_t>& glyphs, const CodeNames& names) {
  size_t named = 0;
  size_t latin = 0;
  bool more_than_spaces = false;
  for (size_t code = 0; code < names.size(); ++code) {
    if (names[code].empty() || names[code] == fonts::kNotDefined) continue;
    ++named;
    if (glyphs[code] == 0 || glyphs[code] >= resources::kMasterGlyphCount) continue;
    ++latin;
    more_than_spaces |= names[code] != "space";
  }
  return more_than_spaces && 2 * latin >= named;
}

}  // namespace

/// What a program knows of codes and names, as far as the Encoding needs it. It lies in the fiber's arena.
struct TrueTypeOrType1PDFFont::ProgramTables {
  /// False when the program lacks the tables or they are damaged.
  bool Read(fonts::Font& program, const store::Object& encoding, bool symbolic) {
    if (!program.IsValid()) return false;
    const bool needs_names = program.GetSelectionKind() == SelectionKind::ByName || HasDifferences(encoding);
    const fonts::EncodingKind kind = EncodingKindOf(encoding);
    const auto error = Try(encoding.Context(), [&] {
      glyphs_by_code = program.MapCodeToGlyph(kind, symbolic);
      built_in_encoding = program.GetBuiltInEncoding();
      glyph_names = needs_names ? program.GetGlyphNames() : fonts::GlyphNames();
    });
    if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(encoding.Context(), *error);
    return !error;
  }

  std::span<const uint16_t> glyphs_by_code;
  fonts::GlyphNames built_in_encoding;
  fonts::GlyphNames glyph_names;
};

TrueTypeOrType1PDFFont::TrueTypeOrType1PDFFont(AppContext& ctx, const store::Dictionary& font)
    : NormalPDFFont(font) {
  const Optional<store::Dictionary> descriptor = font.GetOptionalDictionary("FontDescriptor");
  const std::string_view base_font = ReadBaseFont(font);
  const std::optional<fonts::FontDescriptor> guessed = GuessUndescribedFace(descriptor, base_font);
  is_symbolic_ = !guessed && !(descriptor->GetInteger("Flags") & fonts::kNonsymbolic);
  StandardFont standard = fonts::StandardFontIndex(base_font);
  const store::Object encoding = font.Get("Encoding");

  const TransientHeap::Frame frame(ctx.Arena());
  ProgramTables tables;
  const auto read_tables = [&](fonts::Font& program) { return tables.Read(program, encoding, is_symbolic_); };
  const EmbeddedFont embedded =
      descriptor ? FindEmbeddedFont(*descriptor, font, read_tables) : EmbeddedFont{};
  SharedRef<fonts::Font> program = embedded.program;
  // Without widths of its own, a face that nothing describes looks most like a standard font.
  if (!program && guessed && standard == StandardFont::None && !font.Has("Widths"))
    standard = GuessStandardFont(base_font);
  if (!program && (program = fonts::MakeStandardFont(ctx, standard))) read_tables(*program);

  // Office software marks the Latin faces of its documents symbolic, and gives them no Encoding.
  const bool latin_without_encoding = encoding.IsNull() && !embedded.failed && IsLatinFaceName(base_font);
  if (program) {
    UseProgram(font, descriptor, standard, program, tables);
    if (!embedded.program && standard == StandardFont::ZapfDingbats && IsUsable())
      characters_by_name_ = New<resources::CodeCharacters>(ctx, DingbatCharacters(ctx, Walk()));
  } else if (guessed || !is_symbolic_ || IsPlainEncoding(encoding) || latin_without_encoding) {
    const CodeNames names = ReadCodeNames(encoding, resources::kStandardNames);
    UseSubstitute(font, DescribeSubstitute(descriptor, base_font),
                  GlyphsByName(names, resources::kMasterGlyphNames));
  } else if (embedded.failed) {
    UseSubstituteForRejectedProgram(font, *descriptor, encoding);
  }
}

/// A symbolic font may still be Latin: typesetters mark every font so, and name its glyphs by Differences
/// or by the encoding of an embedded Type 1 program, which is rejected.
void TrueTypeOrType1PDFFont::UseSubstituteForRejectedProgram(const store::Dictionary& font,
                                                             const store::Dictionary& descriptor,
                                                             const store::Object& encoding) {
  const std::optional<NamesOverProgram> read = ReadNamesOverProgram(descriptor, encoding);
  if (!read) return;
  const PerCode<uint32_t> glyphs = GlyphsByName(read->names, SubstituteGlyphNames());
  if (!IsLatin(glyphs, read->names)) return;

  const bool has_differences = std::ranges::find(read->differ, true) != read->differ.end();
  UseSubstitute(font, ReadSubstituteDescriptor(descriptor), glyphs,
                has_differences ? &read->differ : nullptr);
  resources::CodeCharacters characters;
  std::ranges::transform(read->names, characters.begin(), GlyphListCharacter);
  characters_by_name_ = New<resources::CodeCharacters>(font.Context(), characters);
}

void TrueTypeOrType1PDFFont::UseProgram(const store::Dictionary& font,
                                        const Optional<store::Dictionary>& descriptor, StandardFont standard,
                                        const SharedRef<fonts::Font>& program, const ProgramTables& tables) {
  if (program->GetSelectionKind() == SelectionKind::ByCID) return;

  const store::Object encoding = font.Get("Encoding");
  std::optional<CodeNames> names;
  if (program->GetSelectionKind() == SelectionKind::ByName)
    names = ReadCodeNames(encoding, tables.built_in_encoding);
  const PerCode<uint32_t> glyphs =
      names ? GlyphsByName(*names, tables.glyph_names)
            : GlyphsByCmap(encoding, *program, tables.glyphs_by_code, tables.glyph_names);
  PerCode<Fixed16_16> widths =
      descriptor && font.Has("Widths") ? ListedWidths(font, *descriptor, *program, glyphs)
      : standard == StandardFont::None ? ProgramWidths(font.Context(), *program, glyphs)
                                       : StandardWidths(encoding, standard, names);
  if (!descriptor) widths = ListedOverStandardWidths(font, widths);
  SetGlyphSource(MakeWalk(font.Context(), glyphs, widths), program);
}

void TrueTypeOrType1PDFFont::UseSubstitute(const store::Dictionary& font, const fonts::FontDescriptor& fitted,
                                           const PerCode<uint32_t>& glyphs, const PerCode<bool>* first) {
  AppContext& ctx = font.Context();
  const PerCode<Fixed16_16> widths = ListedWidths(font);

  // A glyph takes the largest width of the codes that reach it; of the `first` codes alone when one does.
  std::array<uint16_t, SubstituteNames().size()> glyph_widths{};
  std::array<bool, SubstituteNames().size()> reached_first{};
  for (size_t code = 0; code < glyphs.size(); ++code) {
    const bool is_first = !first || (*first)[code];
    uint16_t& width = glyph_widths[glyphs[code]];
    if (is_first && !std::exchange(reached_first[glyphs[code]], true)) width = 0;
    if (is_first || !reached_first[glyphs[code]])
      width = std::max(width, static_cast<uint16_t>(widths[code].Floor()));
  }
  resources::GlyphWidths master_widths;
  fonts::substitution::LigatureWidths ligature_widths;
  std::ranges::copy(std::span(glyph_widths).first(master_widths.size()), master_widths.begin());
  std::ranges::copy(std::span(glyph_widths).subspan(master_widths.size()), ligature_widths.begin());
  SetGlyphSource(MakeWalk(ctx, glyphs, widths),
                 New<fonts::substitution::FauxFont>(ctx, fitted, master_widths, ligature_widths));
}

}  // namespace qv::pdf::text
