#include "pdf/text/simple_pdf_font.h"

#include "fonts/faux_font.h"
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

PerCode<Fixed16_16> ListedWidths(const store::Dictionary& font, const store::Dictionary& descriptor) {
  return ReadWidths(font, descriptor.GetFixedOr("MissingWidth", 0_fx));
}

/// The published width of each code's glyph. It goes by name, since an embedded program numbers its glyphs in
/// its own way. A program that selects by cmap has no `names`.
PerCode<Fixed16_16> StandardWidths(const store::Object& encoding, StandardFont standard,
                                   const std::optional<CodeNames>& names) {
  AppContext& ctx = encoding.Context();
  Require(ctx, standard != StandardFont::None);
  if (standard == StandardFont::ZapfDingbats) standard = StandardFont::Helvetica;
  const SharedRef<fonts::Font> model = fonts::MakeStandardFont(ctx, standard);
  const PerCode<uint32_t> glyphs = GlyphsByName(
      names ? *names : NamesBesideCmap(encoding, model->GetBuiltInEncoding()), model->GetGlyphNames());

  const resources::GlyphWidths& published = fonts::StandardFontWidths(standard);
  PerCode<Fixed16_16> widths;
  std::ranges::transform(glyphs, widths.begin(),
                         [&](uint32_t glyph) { return Fixed16_16::FromInt(published[glyph]); });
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
  is_symbolic_ = descriptor && !(descriptor->GetInteger("Flags") & fonts::kNonsymbolic);
  const StandardFont standard = fonts::StandardFontIndex(font.GetName("BaseFont").Text());
  const store::Object encoding = font.Get("Encoding");

  const TransientHeap::Frame frame(ctx.Arena());
  ProgramTables tables;
  const auto read_tables = [&](fonts::Font& program) { return tables.Read(program, encoding, is_symbolic_); };
  SharedRef<fonts::Font> program = descriptor ? FindEmbeddedFont(*descriptor, read_tables).program : nullptr;
  if (!program && (program = fonts::MakeStandardFont(ctx, standard))) read_tables(*program);

  if (program) {
    UseProgram(font, descriptor, standard, program, tables);
  } else if (descriptor && (!is_symbolic_ || IsPlainEncoding(encoding))) {
    UseSubstitute(font, *descriptor);
  }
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
  const PerCode<Fixed16_16> widths = descriptor && font.Has("Widths")
                                         ? ListedWidths(font, *descriptor)
                                         : StandardWidths(encoding, standard, names);
  SetGlyphSource(MakeWalk(font.Context(), glyphs, widths), program);
}

void TrueTypeOrType1PDFFont::UseSubstitute(const store::Dictionary& font,
                                           const store::Dictionary& descriptor) {
  AppContext& ctx = font.Context();
  const PerCode<uint32_t> glyphs = GlyphsByName(
      ReadCodeNames(font.Get("Encoding"), resources::kStandardNames), resources::kMasterGlyphNames);
  const PerCode<Fixed16_16> widths = ListedWidths(font, descriptor);

  resources::GlyphWidths glyph_widths{};
  for (size_t code = 0; code < glyphs.size(); ++code) {
    uint16_t& width = glyph_widths[glyphs[code]];
    width = std::max(width, static_cast<uint16_t>(widths[code].Floor()));
  }
  SetGlyphSource(MakeWalk(ctx, glyphs, widths),
                 New<fonts::substitution::FauxFont>(ctx, ReadSubstituteDescriptor(descriptor), glyph_widths));
}

}  // namespace qv::pdf::text
