#include "pdf/content/content_testing.h"

namespace qv::pdf::content {
namespace {

using Operators = ContentTest;

TEST_F(Operators, GraphicsStateArrivesAsWritten) {
  Check({
      {"1 2 3 4 5 6 cm 5 w 2 J 1 j -1 M [3 0.5] 1 d [] 0 d 7 i",
       "1 2 3 4 5 6 cm 5 w 2 J 1 j -1 M [ 3 0.50 ] 1 d [ ] 0 d 7 i"},
      {"/Perceptual ri /Other ri /Saturation ri /AbsoluteColorimetric ri", "0 ri 1 ri 2 ri 3 ri"},
      // The width is of user space, and keeps its value.
      {"99999 w -99999999999 M", "99999 w -32768 M"},
      {"9 1 2 3 4 5 6 cm w", "1 2 3 4 5 6 cm passed over"},
      {"500 0 d0 1 2 3 4 5 6 d1 1 w", "1 w"},
      {"/Tag <</A 1>> BDC /Tag BMC EMC /Tag MP /Tag /P DP /Span <</ActualText (fi)>> BDC EMC",
       "BMC BMC EMC BMC EMC BMC EMC fi BDC EMC"},
  });
}

TEST_F(Operators, PathsBecomePoints) {
  Check({
      {"1 2 m 3 4 l 1 2 3 4 5 6 c 7 8 9 1 v 2 3 4 5 y h S",
       "1 2 m 3 4 l 1 2 c 3 4 c 5 6 c 5 6 c 7 8 c 9 1 c 2 3 c 4 5 c 4 5 c h S"},
      {"1 2 3 4 re 5 6 7 8 v n", "1 2 m 4 2 l 4 6 l 1 6 l h 1 2 c 5 6 c 7 8 c n"},
      {"30000 0 30000 1 re n", "30000 0 m 60000 0 l 60000 1 l 30000 1 l h n"},
      {"s f F f* B B* b b* n", "h S f f f* f S f* S h f S h f* S n"},
      {"1 1 m W n 2 2 m W* f n", "1 1 m W n 2 2 m W* f n"},
      {"1 1 l h f/N ri", "1 1 l h f 1 ri"},
      {"1 1 m 2 2 l BT ET 3 3 m S", "BT{ } 3 3 m S"},
  });
}

// Numbers of user space keep their value through the list, however far they reach, and a repeat keeps
// them too.
TEST_F(Operators, NumbersOfUserSpaceKeepTheirValue) {
  resources = "/XObject << /X " +
              pdf.AddStream("/Subtype /Form /BBox [60000 -70000 60001 -69999] /Matrix [1 0 0 1 -60000 70000]",
                            "0 70001 m -60000 0 l S") +
              " >>";
  Check({
      {"2.0833335 0 0 2.0833335 115.625 -52017.711 cm 1 0 0 1 0 -52017.711 cm",
       "2.08 0 0 2.08 115.62 -52017.71 cm 1 0 0 1 0 -52017.71 cm"},
      {"1 0 0 1 -2147483648 99999999999 cm 40000 0 0 40000 0 0 cm",
       "1 0 0 1 -2147483648 2147483647 cm 40000 0 0 40000 0 0 cm"},
      {"0 80017 m 612.5 80017 l 306 -1000000 l h S", "0 80017 m 612.50 80017 l 306 -1000000 l h S"},
      // A path that begins with a close has no point to take a frame from before its first far one.
      {"h 40000 0 l 70000 5 l S", "h 40000 0 l 70000 5 l S"},
      // One that spans all that an operand can say keeps a precision of eight units.
      {"-2147483648 -99999999999 m 99999999999 2147483647 l S",
       "-2147483648 -2147483648 m 2147483640 2147483640 l S"},
      // A path that reaches a billion units keeps a unit's precision.
      {"0 0 m 1 1000000000 l S", "0 0 m 0 1000000000 l S"},
      {"-50000 -50000 100000 100000 re W n",
       "-50000 -50000 m 50000 -50000 l 50000 50000 l -50000 50000 l h W n"},
      {"1 1 m 70000 1 70000 9 1 9 c 1 70000 1 80000 v f",
       "1 1 m 70000 1 c 70000 9 c 1 9 c 1 9 c 1 70000 c 1 80000 c f"},
      {"BT 40040 0 Td 1 -80000 TD 1 0 0 1 -40000 99999.5 Tm [(a) -40000 (b) 1e9] TJ ET",
       "BT{ 40040 0 Td 1 -80000 TD 1 0 0 1 -40000 99999.50 Tm (a) -40000 (b) 1 TJ }"},
      {"/X Do", "X 1 0 0 1 -60000 70000 60000 -70000 60001 -69999 Do{ 0 70001 m -60000 0 l S }"},
      {"[40000 0.5 99999] -70000 d", "[ 40000 0.50 99999 ] -70000 d"},
  });
}

TEST_F(Operators, ColoursKeepTheOrderOfTheirOperands) {
  Check({
      {"0.25 g 1 0.5 0 RG 9 1 2 3 4 k",
       "DeviceGray cs 0.25 sc DeviceRGB CS 1 0.50 0 SC DeviceCMYK cs 1 2 3 4 sc"},
      {"/Cs1 CS 1 2 3 SC /P scn 0.5 /P SCN", "Cs1 CS 1 2 3 SC pattern P sc 0.50 pattern P SC"},
      {"1 /P sc 1 (x) 2 scn", "passed over 2 sc"},
      {"SCN 1 w scn", "passed over 1 w passed over"},
      {Repeated("1 ", 255) + "sc", Repeated("1 ", 255) + "sc"},
      {Repeated("1 ", 256) + "sc", "passed over"},
      {"/" + Repeated("n", 300) + " cs", Repeated("n", 255) + " cs"},
  });
}

TEST_F(Operators, TextArrivesInItsObject) {
  Check({
      {"1 Tc 2 Tw 100 Tz 50 Tz 3 TL /F 9 Tf 7 Tr 4 Ts", "1 Tc 2 Tw 1 Tz 0.50 Tz 3 TL F 9 Tf 7 Tr 4 Ts"},
      {"BT 1 2 Td 1 2 TD 1 2 3 4 5 6 Tm T* (a) Tj [(b) -20 () 1.5] TJ ET 1 w",
       "BT{ 1 2 Td 1 2 TD 1 2 3 4 5 6 Tm T* (a) Tj (b) -20 () 1.50 TJ } 1 w"},
      {"BT (a) ' 1 2 (b) \" ET", "BT{ T* (a) Tj 1 Tw 2 Tc T* (b) Tj }"},
      {"BT /Span BMC (a) Tj EMC ET", "BT{ BMC (a) Tj EMC }"},
      {"BT /F 9 Tf (a) Tj", "BT{ } F 9 Tf (a) Tj"},
  });
}

TEST_F(Operators, OperatorsALittleOutOfPlaceAreTakenAsWritersMeanThem) {
  resources = "/XObject << /X " + pdf.AddStream("/Subtype /Form /BBox [0 0 1 1]", "") + " >>";
  Check({
      // Colours inside a path and after its clip.
      {"1 1 m /Cs cs 2 2 l 1 0 0 RG 0.5 g 1 2 3 4 k 3 3 l /P scn f",
       "Cs cs DeviceRGB CS 1 0 0 SC DeviceGray cs 0.50 sc DeviceCMYK cs 1 2 3 4 sc pattern P sc "
       "1 1 m 2 2 l 3 3 l f"},
      {"1 1 m W /Cs CS 0.5 G 0.5 0 1 rg 2 SC n 2 w",
       "Cs CS DeviceGray CS 0.50 SC DeviceRGB cs 0.50 0 1 sc "
       "2 SC 1 1 m W n 2 w"},
      // Positioning before BT, which starts afresh, and showing with no BT at all, which does not.
      {"1 2 Td 3 4 TD T* 1 2 3 4 5 6 Tm BT (a) Tj ET", "1 2 Td 3 4 TD T* 1 2 3 4 5 6 Tm BT{ (a) Tj }"},
      {"/F 9 Tf 1 2 Td (a) Tj [(b)] TJ ET 1 w", "F 9 Tf 1 2 Td (BT){ (a) Tj (b) TJ } 1 w"},
      {"(a) ' 2 w", "(BT){ } T* (a) Tj 2 w"},
      {"1 2 (a) \" ET", "(BT){ 1 Tw 2 Tc T* (a) Tj }"},
      {"1 1 m (a) Tj ET 2 2 m S", "(BT){ (a) Tj } 2 2 m S"},
      // A BT inside a text object begins the next one.
      {"(a) Tj BT (b) Tj ET", "(BT){ (a) Tj } BT{ (b) Tj }"},
      {"BT (a) Tj BT ET", "BT{ (a) Tj } BT{ }"},
      // An ET that closes nothing.
      {"ET 1 w BT ET ET 2 w q ET Q", "1 w BT{ } 2 w q{ }"},
      // Saves, matrices, XObjects and paths inside a text object, or inside the one that text shown without
      // BT opens. A Q with no q in its object is passed over, and ET closes what the object holds open.
      {"BT q 2 0 0 2 0 0 cm 1 g (a) Tj Q 1 1 m 2 2 l S 3 3 4 4 re f /X Do (b) Tj ET",
       "BT{ q{ 2 0 0 2 0 0 cm DeviceGray cs 1 sc (a) Tj } 1 1 m 2 2 l S 3 3 m 7 3 l 7 7 l 3 7 l h f "
       "X 1 0 0 1 0 0 0 0 1 1 Do{ } (b) Tj }"},
      {"(a) Tj q 1 w Q 1 1 m 2 2 l S", "(BT){ } (a) Tj q{ 1 w } 1 1 m 2 2 l S"},
      {"q 2 w (a) Tj Q 1 w", "q{ 2 w (BT){ (a) Tj } } 1 w"},
      {"q BT Q (a) Tj ET Q 1 w", "q{ BT{ (a) Tj } } 1 w"},
      {"BT q q (a) Tj ET 1 w", "BT{ q{ q{ (a) Tj } } } 1 w"},
      {"BT f ET", "BT{ f }"},
  });
}

TEST_F(Operators, SavesNestAndAStrayRestoreEndsTheReplay) {
  Check({
      {"q 1 w q 2 w Q 3 w Q 4 w", "q{ 1 w q{ 2 w } 3 w } 4 w"},
      {"q q f Q", "q{ q{ f } }"},
      {"1 w Q 2 w nonsense", "1 w"},
      {"q 1 w nonsense Q", "q{ 1 w passed over }"},
  });
  EXPECT_TRUE(TraceFile(FileWith(Repeated("q ", 50000))).ends_with("q{ !4"));
}

TEST_F(Operators, ABadOperatorIsPassedOverWithItsOperands) {
  for (const std::string bad :
       {"xyz",         "ID",          "w",         "(a) w",      "-1 w",       "-1 i",   "3 J",
        "1.0 J",       "-1 j",        "8 Tr",      "[0 0] 0 d",  "[3 -1] 0 d", "1 2 rg", "1 2 3 4 5 6 c",
        "/Missing gs", "/Missing sh", "1 1 m 1 i", "1 1 m 2 Tc", "BX EX xyz",  "ETBT"}) {
    Check({{"5 w " + bad + " 6 w", "5 w passed over 6 w"}});
  }
  Check({
      {"BT (a) Tj [/Name] TJ (b) Tj ET", "BT{ (a) Tj passed over (b) Tj }"},
      {"BT (a) Tj ETBT (b) Tj ET", "BT{ (a) Tj passed over (b) Tj }"},
      // A clip waits for its painting operator, so what stands between them is passed over too.
      {"1 1 m W 2 2 l 6 w n 7 w", "passed over passed over 1 1 m W n 7 w"},
      // What a path does not say is passed over, and the rest of it stays.
      {"1 1 m 2 2 l 3 l 4 4 l S", "passed over 1 1 m 2 2 l 4 4 l S"},
  });
  Check({{"BX xyz q cmx Q BX EX 1 w unknown EX", "q{ } 1 w"}});
}

TEST_F(Operators, AnXObjectThatIsNotThereDrawsNothing) {
  resources = "/XObject << /Bare << /Subtype /Image /Width 1 /Height 1 >> /Null null >>";
  Check({{"5 w /Missing Do /Bare Do /Null Do 6 w", "5 w 6 w"}});
}

TEST_F(Operators, XObjectsAndShadingsAreFoundInTheResources) {
  const auto form = [&](const std::string& entries, std::string_view content) {
    return pdf.AddStream("/Subtype /Form " + entries, content);
  };
  resources = "/Shading << /S << /ShadingType 2 >> >> /XObject <<";
  resources += "/Im " + pdf.AddStream("/Subtype /Image", "") + " /PS " + pdf.AddStream("/Subtype /PS", "");
  resources += "/Heir " + form("/BBox [4 3 2 1]", "/Im Do Q 1 w");
  resources += "/Own " + form("/BBox [0 0 1 1] /Matrix [1 2 3 4 5 6] /Resources << >>", "1 w /Im Do");
  resources += "/NoBox " + form("", "") + " /Short " + form("/BBox [0 0 1 1] /Matrix [1 0]", "") + " >>";
  Check({
      {"/Im Do /PS Do /Im Do /S sh", "Im Do Im Do 2 sh"},
      {"/Heir Do 2 w", "Heir 1 0 0 1 0 0 4 3 2 1 Do{ Im Do } 2 w"},
      {"/Own Do", "Own 1 2 3 4 5 6 0 0 1 1 Do{ 1 w }"},
      {"/NoBox Do 1 w", "passed over 1 w"},
      {"/Short Do", "passed over"},
  });
}

TEST_F(Operators, ExtGStateSetsOnlyWhatItNames) {
  const Case cases[] = {
      {"/LW 2 /LC 1 /LJ 2 /ML 3 /D [[1 2] 3] /AIS true /ca 0.25 /CA 1 /TK false /RI /Saturation",
       "gs LW 2 LC 1 LJ 2 ML 3 D [ 1 2 ] 3 AIS 1 ca 0.25 CA 1 TK 0 RI 2"},
      {"/OP true", "gs OP 1 op 1"},
      {"/OP true /op false", "gs OP 1 op 0"},
      {"/op true /LW null", "gs op 1"},
      {"/LW 40000.25", "gs LW 40000.25"},
      {"/BM [/Overlay /Multiply /Screen]", "gs BM 1"},
      {"/BM /Overlay /SMask /None", "gs BM 0"},
      {"/SMask << >> /ca -1 /CA 2", "gs ca 0 CA 1 SMask"},
      {"/Font [" + pdf.Add("<< /Type /Font >>") + " 12]", "gs Font Font 12"},
      // Out of range, unlike of the wrong type, is left out.
      {"/LW -1 /LC 3 /LJ -1 /ML 4", "gs ML 4"},
      {"/LW -0.5 /LC 2 /LJ 3", "gs LC 2"},
      {"/LC -1 /LJ 1", "gs LJ 1"},
  };
  for (const Case& c : cases) {
    resources = "/ExtGState << /G << " + c.content + " >> /Empty << >> >>";
    Check({{"/G gs /Empty gs /G gs", c.trace + " gs " + c.trace}});
  }
  for (const std::string bad :
       {"/LW /Thin", "/LC 1.5", "/LJ 1.0", "/D [[0] 0]", "/BM 1", "/TK 1", "/Font [<< >> 1]"}) {
    resources = "/ExtGState << /G << " + bad + " >> >>";
    Check({{"/G gs", "passed over"}});
  }
}

TEST_F(Operators, AnOptionalResourceMayBeMissingAtEveryLevel) {
  const test::PdfRef ref = pdf.Add("<< /Font << /F << >> /Number 1 >> >>");
  test::TestDocument document(ctx, pdf);
  const Resources given = document.GetDictionary(ref);
  EXPECT_TRUE(FindOptionalResourceDictionary(given, "Font", "F"));
  EXPECT_FALSE(FindOptionalResourceDictionary(given, "Font", "G"));
  EXPECT_FALSE(FindOptionalResourceDictionary(given, "Pattern", "F"));
  EXPECT_FALSE(FindOptionalResourceDictionary(std::nullopt, "Font", "F"));
  EXPECT_EQ(Try(ctx, [&] { FindOptionalResourceDictionary(given, "Font", "Number"); }),
            RuntimeCode::Malformed);
}

}  // namespace
}  // namespace qv::pdf::content
