#pragma once

#include <string>

#include "support/pdf_builder.h"

namespace qv::test {

// How a procedure begins decides whether its font keeps bitmaps or plays every glyph on the page.
inline const std::string kShapeGlyph = "16 0 0 0 16 16 d1 ";
inline const std::string kColoredGlyph = "16 0 d0 ";

/// The source of a font with 16 units to the em, in which "a" has the procedure. It and the space are one em
/// wide.
inline std::string Type3Font(PdfBuilder& pdf, const std::string& procedure, const std::string& entries = "") {
  std::string widths;
  for (char code = ' '; code <= 'a'; ++code) widths += "16 ";
  // Fractions are truncated as they are read, so this matrix is exactly a sixteenth.
  return "<< /Subtype /Type3 /FontMatrix [0.06251 0 0 0.06251 0 0] /FirstChar 32 /LastChar 97 /Widths [" +
         widths + "] /Encoding << /Differences [97 /a] >> /CharProcs << /a " + pdf.AddStream("", procedure) +
         " >> " + entries + " >>";
}

}  // namespace qv::test
