#include "pdf/text/type3_procedures.h"

#include "pdf/store/lexer.h"
#include "pdf/store/stream_data.h"
#include "pdf/text/pdf_font_cache.h"
#include "runtime/app_context.h"
#include "runtime/new.h"

namespace qv::pdf::text {
namespace {

/// Each level multiplies the work, and a font may well show its own glyphs.
constexpr int32_t kMaxNesting = 4;

/// Resources in which looking up a font or a pattern raises, as looking up anything else does where there
/// are none. Those two are optional elsewhere: a missing font leaves its text out, and a missing pattern
/// paints in plain colour.
content::Resources ResourcesThatHoldNothing(AppContext& ctx) {
  static const store::Value kEntries[] = {store::Value::MakeName("Font"), store::Value::MakeBoolean(false),
                                          store::Value::MakeName("Pattern"),
                                          store::Value::MakeBoolean(false)};
  static const store::Collection kCategories = {.elements = kEntries};
  return store::Dictionary(store::Object(ctx, store::Value::MakeDictionary(kCategories)));
}

}  // namespace

data_io::StreamRef Type3FontContentRecord::OpenContent() const {
  return data_io::OpenRecurringStreamData(procedure_);
}

std::optional<FixedRect> ScanType3GlyphBox(const store::Object& procedure) {
  using store::Lexer;
  if (!procedure.IsStream()) return std::nullopt;
  data_io::BufferedDataBlockStream input(procedure.Context(), data_io::OpenStreamData(procedure));

  std::array<Fixed16_16, 6> operands;
  for (Fixed16_16& operand : operands) {
    Lexer::SkipWhitespaceAndComments(input);
    if (!Lexer::AtNumberStart(input)) return std::nullopt;
    operand = Lexer::ReadNumber(input).AsOperand(procedure.Context());
  }
  Lexer::SkipWhitespaceAndComments(input);
  if (!store::AsText(input.Read(2)).starts_with("d1")) return std::nullopt;

  const auto [wx, wy, x0, y0, x1, y1] = operands;
  return FixedRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Type3Procedures::Type3Procedures(const store::Dictionary& font, const Type3Environment& environment)
    : font_(font),
      char_procs_(font.GetDictionary("CharProcs")),
      matrix_(store::ReadMatrix(font.GetArray("FontMatrix"))),
      environment_(environment) {}

Owned<content::ContentRecord> Type3Procedures::Open(uint32_t glyph,
                                                    const content::Resources& parent_resources) const {
  return New<Type3FontContentRecord>(font_.Context(), char_procs_.PairAt(glyph - 1).value,
                                     font_.GetOptionalDictionary("Resources"), parent_resources);
}

void Type3Procedures::RenderOnItsOwn(uint32_t glyph, const Matrix& matrix, const IntRect& box,
                                     std::span<uint8_t> coverage) const {
  // A font without resources of its own takes those of the content that shows it, which must then be asked.
  Render(glyph, matrix, box, coverage, ResourcesThatHoldNothing(font_.Context()));
}

void Type3Procedures::Render(uint32_t glyph, const Matrix& matrix, const IntRect& box,
                             std::span<uint8_t> coverage, const content::Resources& parent_resources) const {
  AppContext& ctx = font_.Context();
  std::ranges::fill(coverage, 0);
  if (glyph == 0) return;
  if (environment_.nesting >= kMaxNesting) ThrowError(ctx, RuntimeCode::StackExhausted);

  const TransientHeap::Frame frame(ctx.Arena());
  PDFFontCache fonts(ctx, {environment_.renderer, environment_.nesting + 1});
  environment_.renderer.Render(ctx, Open(glyph, parent_resources),
                               {MatrixConcat(matrix_, matrix), box, coverage, fonts});
}

}  // namespace qv::pdf::text
