#pragma once

#include "support/pdf_builder.h"

namespace qv::test {

// Codes of the text font beyond ASCII, as they are written in a PDF string.
inline const std::string kFi = "\\200";
inline const std::string kFfi = "\\201";
inline const std::string kSoftHyphen = "\\202";
inline const std::string kBoldA = "\\203";  ///< U+1D400, a surrogate pair.

/// Adds a font whose glyphs are all half an em wide. `to_unicode` are the sections of its Unicode map.
inline PdfRef AddTextFont(PdfBuilder& pdf,
                          const std::string& to_unicode =
                              "1 beginbfrange <20> <7E> <0020> endbfrange 4 beginbfchar <80> <FB01> "
                              "<81> <006600660069> <82> <00AD> <83> <D835DC00> endbfchar") {
  std::string widths;
  for (int code = 0; code < 256; ++code) widths += "500 ";
  const PdfRef map = pdf.AddStream(
      "", "begincmap 1 begincodespacerange <00> <FF> endcodespacerange " + to_unicode + " endcmap");
  return pdf.Add(
      "<< /Subtype /Type1 /BaseFont /Even /Encoding /WinAnsiEncoding /FirstChar 0 /LastChar 255 /Widths [" +
      widths +
      "] /FontDescriptor << /Flags 32 /FontBBox [0 -200 500 800] /ItalicAngle 0 /StemV 80 >> /ToUnicode " +
      map + " >>");
}

/// A text object in the font /F, whose glyphs are then 10 points wide, from (100, y) on.
inline std::string TextLine(int y, const std::string& shows) {
  return "BT /F 20 Tf 100 " + std::to_string(y) + " Td " + shows + " ET ";
}

}  // namespace qv::test
