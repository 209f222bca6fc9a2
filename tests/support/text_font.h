#pragma once

#include <vector>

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

/// The clear text of a Type 1 program whose encoding puts `names`, "code /name" each, and a little of its
/// encrypted part. The program is not otherwise read.
inline std::string Type1Program(const std::vector<std::string>& names) {
  std::string program = "%!PS-AdobeFont-1.0: Any 001.000\n/FontName /Any def\n/Encoding 256 array\n";
  for (const std::string& name : names) program += "dup " + name + " put\n";
  return program + "readonly def\ncurrentdict end\ncurrentfile eexec\n\xD9\xD6\x6F\x63\x3B\x84";
}

/// The entries of a font as typesetters write it: symbolic, all codes 500 wide, and a Type 1 program with
/// `names` in its encoding. `entries` may add an Encoding.
inline std::string TypesetFont(PdfBuilder& pdf, const std::vector<std::string>& names,
                               const std::string& entries = "") {
  std::string widths;
  for (int code = 0; code < 256; ++code) widths += "500 ";
  return "/Subtype /Type1 /BaseFont /ABCDEF+Any /FirstChar 0 /LastChar 255 /Widths [" + widths +
         "] /FontDescriptor << /Flags 4 /StemV 80 /FontFile " + pdf.AddFlateStream("", Type1Program(names)) +
         " >> " + entries;
}

/// A text object in the font /F, whose glyphs are then 10 points wide, from (100, y) on.
inline std::string TextLine(int y, const std::string& shows) {
  return "BT /F 20 Tf 100 " + std::to_string(y) + " Td " + shows + " ET ";
}

}  // namespace qv::test
