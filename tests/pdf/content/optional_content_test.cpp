#include "pdf/content/content_testing.h"

namespace qv::pdf::content {
namespace {

const std::string kSquare = "0 0 1 1 re f";
const std::string kSquareTrace = "0 0 m 1 0 l 1 1 l 0 1 l h f";

/// A document with the groups On, Off and Other, whose default configuration turns Off off. Its content
/// names them, and membership dictionaries of them, in its Properties.
class OptionalContent : public ContentTest {
 protected:
  OptionalContent()
      : on(pdf.Add("<< /Type /OCG /Name (On) >>").Text()),
        off(pdf.Add("<< /Type /OCG /Name (Off) >>").Text()),
        other(pdf.Add("<< /Type /OCG /Name (Other) >>").Text()),
        configuration("/D << /OFF [" + off + "] >>"),
        properties("/On " + on + " /Off " + off + " /Other " + other) {}

  /// Adds a membership dictionary of these entries to the Properties, under this name.
  void AddMembership(const std::string& name, const std::string& entries) {
    properties += " /" + name + " " + pdf.Add("<< /Type /OCMD " + entries + " >>");
  }

  /// The trace of a page of this content, which may name the groups.
  std::string TraceContent(const std::string& content) {
    test::PdfBuilder file = pdf;
    if (!configuration.empty()) file.AddToCatalog("/OCProperties << " + configuration + " >>");
    file.AddPage(content, "/Properties << " + properties + " >> " + resources);
    return TraceFile(file.Build());
  }

  /// The trace of a square marked as governed by that group or membership.
  std::string TraceSquareOf(const std::string& governor) {
    return TraceContent("/OC /" + governor + " BDC " + kSquare + " EMC");
  }
  static std::string Shown(bool shown) { return shown ? "BMC " + kSquareTrace + " EMC" : "BMC EMC"; }

  const std::string on;
  const std::string off;
  const std::string other;
  std::string configuration;  ///< The inside of OCProperties; none when empty.
  std::string properties;
};

TEST_F(OptionalContent, MembershipDecidesByItsPolicyOrItsExpression) {
  const struct {
    std::string entries;
    bool shown;
  } cases[] = {
      {"/OCGs [" + on + " " + off + "] /P /AllOn", false},
      {"/OCGs [" + on + " " + off + "] /P /AnyOn", true},
      {"/OCGs [" + on + " " + off + "] /P /AnyOff", true},
      {"/OCGs [" + on + " " + off + "] /P /AllOff", false},
      {"/OCGs [" + on + " " + on + "] /P /AnyOff", false},
      {"/OCGs [" + off + " " + off + "] /P /AllOff", true},
      // AnyOn is the default, and a single group needs no array.
      {"/OCGs [" + off + " " + on + "]", true},
      {"/OCGs " + off, false},
      {"/OCGs []", true},
      {"/OCGs [null 99 0 R]", true},
      // An expression says all; one that makes no sense leaves it to the groups.
      {"/VE [/And " + on + " " + off + "] /OCGs " + on, false},
      {"/VE [/Or " + off + " " + on + "] /OCGs " + off, true},
      {"/VE [/Not " + off + "]", true},
      {"/VE [/Not [/Or " + off + " [/And " + on + " " + on + "]]]", false},
      {"/VE [/Xor " + on + "] /OCGs " + off, false},
      {"/VE [/Not " + on + " " + off + "] /OCGs " + on, true},
      {"/VE [/And " + on + " /Off] /OCGs " + off, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) AddMembership("M" + std::to_string(i), cases[i].entries);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(TraceSquareOf("M" + std::to_string(i)), Shown(cases[i].shown)) << cases[i].entries;
  }
}

TEST_F(OptionalContent, TheDefaultConfigurationTurnsGroupsOnAndOff) {
  const struct {
    std::string configuration;
    std::string governor;
    bool shown;
  } cases[] = {
      {"/D << /OFF [" + off + "] >>", "Other", true},
      {"/D << /OFF [" + off + "] >>", "On", true},
      {"/D << /BaseState /OFF /ON [" + on + "] >>", "Other", false},
      {"/D << /BaseState /OFF /ON [" + on + "] >>", "On", true},
      {"/D << /BaseState /Unchanged /OFF [" + off + "] >>", "Other", true},
      // Of a group that is both on and off, off wins.
      {"/D << /ON [" + on + "] /OFF [" + on + "] >>", "On", false},
      // Only a configuration that can be read hides anything.
      {"/D << /OFF " + off + " >>", "Off", true},
      {"/D 5", "Off", true},
      {"", "Off", true},
  };
  for (const auto& c : cases) {
    configuration = c.configuration;
    EXPECT_EQ(TraceSquareOf(c.governor), Shown(c.shown)) << c.configuration << " " << c.governor;
  }
}

TEST_F(OptionalContent, OnlyAPropertyListOfAGroupHides) {
  const struct {
    std::string content;
    bool shown;
  } cases[] = {
      {"/OC /Off BDC", false}, {"/OC /Missing BDC", true},         {"/Span /Off BDC", true},
      {"/OC /Off BMC", true},  {"/OC << /Type /OCG >> BDC", true}, {"1 /Off BDC", true},
      {"/OC 1 BDC", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TraceContent(c.content + " " + kSquare + " EMC"), Shown(c.shown)) << c.content;
  }
  // One that cannot be read loses only itself.
  const std::string broken = pdf.Add("<< /Type /OCG /Name <4> /Intent [/View >>").Text();
  properties += " /NotAList 5 /Broken " + broken + " /BrokenGroups " +
                pdf.Add("<< /Type /OCMD /OCGs [" + broken + "] >>");
  for (const char* name : {"NotAList", "Broken", "BrokenGroups"}) {
    EXPECT_EQ(TraceContent("/OC /" + std::string(name) + " BDC " + kSquare + " EMC"), Shown(true)) << name;
  }
}

// What hidden content paints is left out, and text moves the text matrix still; the rest of the state
// changes as it would.
TEST_F(OptionalContent, HiddenContentChangesTheStateAndPaintsNothing) {
  const std::string hidden = "/OC /Off BDC ";
  const struct {
    std::string content;
    std::string trace;
  } cases[] = {
      {hidden + "q 2 w 1 0 0 1 5 5 cm 0 0 1 1 re W n 0 0 1 1 re S 1 1 m 2 2 l W* f /Im Do /Sh sh Q EMC",
       "BMC q{ 2 w 1 0 0 1 5 5 cm 0 0 m 1 0 l 1 1 l 0 1 l h W n 1 1 m 2 2 l W* n } EMC"},
      {"BT /F 9 Tf 1 2 Td " + hidden + "(a) Tj [(b) 5] TJ 3 TL (c) ' 1 2 (d) \" EMC (e) Tj ET",
       "BT{ F 9 Tf 1 2 Td BMC (a) hidden (b) 5 hidden 3 TL T* (c) hidden 1 Tw 2 Tc T* (d) hidden EMC (e) Tj "
       "}"},
      {hidden + "(a) Tj EMC", "BMC (BT){ } (a) hidden EMC"},
      {hidden + "BI /W 1 /H 1 /BPC 8 /CS /G ID x EI 1 w EMC", "BMC 1 w EMC"},
      // Marked content within is left out, and an EMC too many is kept as ever.
      {hidden + "/OC /On BDC /Span BMC " + kSquare + " EMC 1 w EMC EMC " + kSquare + " EMC",
       "BMC 1 w EMC " + kSquareTrace + " EMC"},
      {"/OC /On BDC " + hidden + kSquare + " EMC " + kSquare + " EMC",
       "BMC BMC EMC " + kSquareTrace + " EMC"},
      {hidden + kSquare, "BMC"},
      {"/OC /Off DP " + kSquare, "BMC EMC " + kSquareTrace},
      // It keeps the rules of where operators may stand.
      {hidden + "1 w nonsense 2 w EMC", "BMC 1 w passed over 2 w EMC"},
  };
  for (const auto& c : cases) EXPECT_EQ(TraceContent(c.content), c.trace) << c.content;
}

TEST_F(OptionalContent, AnXObjectThatAGroupHidesIsNotDrawn) {
  const std::string membership = "<< /Type /OCMD /OCGs [" + off + "] >>";
  const std::string form = "/Subtype /Form /BBox [0 0 1 1]";
  const std::string image = "/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8";
  resources = "/XObject << /Shown " + pdf.AddStream(form + " /OC " + on, kSquare) +      //
              " /Hidden " + pdf.AddStream(form + " /OC " + off, kSquare) +               //
              " /ByMembership " + pdf.AddStream(form + " /OC " + membership, kSquare) +  //
              " /HiddenImage " + pdf.AddStream(image + " /OC " + off, "x") +             //
              " /ShownImage " + pdf.AddStream(image + " /OC " + other, "x") +            //
              " /Within " +
              pdf.AddStream(form + " /Resources << /Properties << /L " + off + " >> >>",
                            "/OC /L BDC " + kSquare + " EMC 1 w") +
              " >>";
  EXPECT_EQ(TraceContent("/Shown Do /Hidden Do /ByMembership Do /HiddenImage Do /ShownImage Do /Within Do"),
            "Shown 1 0 0 1 0 0 0 0 1 1 Do{ " + kSquareTrace +
                " } ShownImage Do Within 1 0 0 1 0 0 0 0 1 1 Do{ BMC EMC 1 w }");
}

}  // namespace
}  // namespace qv::pdf::content
