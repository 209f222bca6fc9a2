// What a reader waits for on a Japanese page whose font is not embedded: the built-in CMap of its encoding,
// the map from its CIDs to Unicode, and the machine's font that draws those characters, all met afresh.

#include <benchmark/benchmark.h>

#include "headless/headless_app.h"
#include "headless/headless_host.h"
#include "support/test_document.h"

namespace qv::test {
namespace {

using namespace pdf::viewer;

/// Shift-JIS codes of kana and kanji, whose lead bytes run from 0x82 to 0x9F.
std::string MakePageText() {
  std::string content = "BT /F 14 Tf 18 TL 40 750 Td\n";
  for (int line = 0; line < 36; ++line) {
    content += "<";
    for (int column = 0; column < 36; ++column) {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      const int lead = 0x82 + (line * 7 + column) % 0x1E;
      const int trail = 0x40 + (line * 37 + column * 11) % 0x3F;
      for (const int byte : {lead, trail}) content += {kDigits[byte >> 4], kDigits[byte & 15]};
    }
    content += "> Tj T*\n";
  }
  return content + "ET";
}

std::string MakeDocument() {
  PdfBuilder pdf;
  const PdfRef font = pdf.Add(
      "<< /Subtype /Type0 /BaseFont /Mincho /Encoding /90ms-RKSJ-H /DescendantFonts [<< /Subtype "
      "/CIDFontType0 "
      "/BaseFont /Mincho /DW 1000 /CIDSystemInfo << /Registry (Orvex) /Ordering (Japan1) /Supplement 2 >> "
      "/FontDescriptor << /Flags 6 /FontBBox [0 -120 1000 880] /ItalicAngle 0 /StemV 80 >> >>] >>");
  const PdfRef content = pdf.AddFlateStream("", MakePageText());
  pdf.AddBarePage("/MediaBox [0 0 595 842] /Resources << /Font << /F " + font + " >> >> /Contents " +
                  content);
  return pdf.Build();
}

/// A viewer started on the document, until its first page is drawn. The machine's fonts are found once a
/// process, as the viewer finds them.
void FirstJapanesePage(benchmark::State& state) {
  static const std::string document = MakeDocument();
  for (auto _ : state) {
    headless::HeadlessApp app;
    headless::HeadlessHost host(app.Context());
    data_io::StoreRef file;
    if (Try(app.Context(), [&] { file = MakeMemoryFile(app.Context(), document); }) || host.Open(file)) {
      return state.SkipWithError("the document does not open");
    }
    host.ShowView({480, 640}).Navigation().SetZoom(ZoomMode::FitWidth);
    host.Settle();
    if (host.TakeError()) return state.SkipWithError("the page could not be drawn");
    state.counters["peak_bytes"] = static_cast<double>(app.Context().Budget().PeakBytes());
  }
}

BENCHMARK(FirstJapanesePage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::test
