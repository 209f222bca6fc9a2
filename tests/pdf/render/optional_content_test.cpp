#include "support/drawing.h"
#include "type3_fonts.h"

namespace qv::test {
namespace {

// What a group that the document turns off governs is drawn as if it were not there, but for the state that
// it sets: a full page over the text, as some writers leave one, is not drawn.
class OptionalContentDrawing : public DrawingTest {
 protected:
  OptionalContentDrawing() {
    const PdfRef on = pdf.Add("<< /Type /OCG /Name (On) >>");
    const PdfRef off = pdf.Add("<< /Type /OCG /Name (Off) >>");
    pdf.AddToCatalog("/OCProperties << /OCGs [" + on + " " + off + "] /D << /OFF [" + off + "] >> >>");
    const std::string image =
        "/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8";
    const std::string form = "/Subtype /Form /BBox [0 0 100 100]";
    resources = "/Properties << /On " + on + " /Off " + off + " >> /Font << /F " +
                pdf.Add(Type3Font(pdf, kShapeGlyph + "0 0 8 8 re f")) + " >> /XObject << /HiddenImage " +
                pdf.AddStream(image + " /OC " + off, std::string(1, '\0')) + " /HiddenForm " +
                pdf.AddStream(form + " /OC << /Type /OCMD /OCGs [" + off + "] >>", "0 0 100 100 re f") +
                " /ShownForm " + pdf.AddStream(form + " /OC " + on, "0 0 50 50 re f") + " >>";
  }

  std::string resources;
};

TEST_F(OptionalContentDrawing, DrawsWhatTheDefaultConfigurationShows) {
  const std::string hidden = "/OC /Off BDC ";
  const struct {
    std::string content;
    std::string plain;
  } cases[] = {
      {hidden + "0 0 100 100 re f EMC", ""},
      {"/OC /On BDC 0 0 100 100 re f EMC", "0 0 100 100 re f"},
      {"q 100 0 0 100 0 0 cm /HiddenImage Do Q /HiddenForm Do /ShownForm Do", "0 0 50 50 re f"},
      {hidden + "/ShownForm Do EMC", ""},
      // Colours, clips and the text's pen still move.
      {"1 0 0 rg " + hidden + "0 0 1 rg 0 0 50 100 re W n 0 0 100 100 re f EMC 0 0 100 100 re f",
       "0 0 1 rg 0 0 50 100 re f"},
      {"BT /F 8 Tf 10 50 Td (a) Tj " + hidden + "(a) Tj 1 Tc [(a) -1000] TJ EMC (a) Tj ET",
       "10 50 4 4 re 43 50 4 4 re f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LargestDifference(Paint(c.content, resources), Paint(c.plain)), 0) << c.content;
  }
}

}  // namespace
}  // namespace qv::test
