// Draws the input as the content of a small page that has one resource of every kind, on a fiber that is
// aborted if it takes long.

#include <cstdlib>

#include "data_io/data_store.h"
#include "limited_fiber.h"
#include "pdf/document/display_lists/dl_representation_cache.h"
#include "pdf/document/page_tree.h"
#include "pdf/render/draw_page.h"
#include "pdf/render/type3_fonts.h"
#include "pdf/render/type3_renderer.h"

namespace qv::pdf {
namespace {

// Wraps the input as the content stream of a one-page file, draws that page into a buffer of 64 by
// 64 pixels, and aborts if a painted area is reported outside it. The file is built first, and all
// that reads or draws it lives on the limited fiber. After each input the caches are purged and
// the budget must be back at zero.
constexpr int kMaxTurns = 2000;
constexpr IntRect kPage = {0, 0, 64, 64};
// Turns the page's upward y into rows that count down: y = 0 lands on 64, and y = 64 on 0.
constexpr WideMatrix kUpright = WideMatrix::From({.d = -1_fx, .f = 64_fx});

std::string MakeFile(std::string_view content) {
  test::PdfBuilder pdf;
  const std::string triangle = "0 0 m 9 3 l 4 12 l f";
  // Two by two samples of eight bits take four bytes, the length of both the image data and its
  // mask.
  const std::string gray = "/Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray";
  // The names here are the ones that the input can use. The matrix of Vast shrinks its cell of
  // 90000 by 120000 to 90 by 120, so one tile is larger than the page while its own coordinates
  // stay huge.
  pdf.AddPage(
      content,
      "/Font << /Outline << /Subtype /Type1 /BaseFont /Helvetica >> /Shape " +
          Type3Font(pdf, test::kShapeGlyph + triangle) + " /Colored " +
          Type3Font(pdf, test::kColoredGlyph + triangle) + " >> /XObject << /Form " +
          pdf.AddStream("/Subtype /Form /BBox [0 0 9 9]", "9 9 30 20 re B") + " /Image " +
          pdf.AddStream(gray + " /SMask " + pdf.AddStream(gray, "~ ~ "), "0Az~") + " >> /Pattern << /Tiles " +
          pdf.AddStream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 9 12] /XStep 10 /YStep 14",
                        triangle) +
          " /Vast " +
          pdf.AddStream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 90000 120000] /XStep 100000 "
                        "/YStep -140000 /Matrix [0.001 0 0 0.001 0 0]",
                        "0 0 m 90000 30000 l 40000 120000 l f") +
          R"( >>
      /ExtGState << /Half << /ca 0.5 /CA 0.5 /TK false >> /Wide << /LW 40000 >> >>
      /Shading << /Ramp << /ShadingType 3 /ColorSpace /DeviceGray /Coords [30 0 1 35 5 20] /Extend [true true]
                           /Function << /FunctionType 2 /Domain [0 1] /N 1 >> >> >>)");
  return pdf.Build();
}

void Draw(AppContext& ctx, std::string_view file) {
  store::DocumentStore store(ctx, New<data_io::RawDataStore>(ctx, data_io::AsBytes(file)));
  pdfcolor::ColorSpaceContext color_spaces(ctx);
  text::PDFFontCache fonts(ctx, {render::Type3Renderer()});
  document::PageDisplayList list(ctx, document::GetPage(store, 0), color_spaces);

  // Declared before the pixels and the group, which use the arena, so it is destroyed after them.
  const TransientHeap::Frame frame(ctx.Arena());
  im::PixelBuffer pixels(ctx, ctx.Arena(), kPage, im::kPageLayout);
  im::TransparencyGroup group(ctx, ctx.Arena(), kPage, pixels, im::PageBackdrop());
  render::DisplayEventIgnorer listener;
  int32_t marks = 0;
  render::DrawPage(list, {group, kUpright, {fonts, color_spaces}, listener, marks, 2_fx},
                   [](const IntRect& painted) {
                     // An empty area may lie anywhere, since it touches no pixel.
                     if (!painted.IsEmpty() && !kPage.Contains(painted)) std::abort();
                   });
}

void Fuzz(AppContext& ctx, std::string_view content) {
  // Kept outside the fiber, whose stack is left without running destructors when it is aborted.
  // The string must also outlive the store that reads it.
  const std::string file = MakeFile(content);
  fuzz::RunOnLimitedFiber(ctx, kMaxTurns, [&] { Draw(ctx, file); });
}

}  // namespace
}  // namespace qv::pdf

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CTessikAppBase host;
  static qv::AppContext ctx(host);
  ctx.Budget().SetLimits(qv::kViewerLimits);
  qv::pdf::Fuzz(ctx, {reinterpret_cast<const char*>(data), size});
  // The context outlives the input, so what its caches still hold would count as bytes in use.
  ctx.PurgeCaches();
  if (ctx.Budget().BytesInUse() != 0) std::abort();
  return 0;
}
