#include "support/drawing.h"
#include "type3_fonts.h"

namespace qv::test {
namespace {

using FarCoordinates = DrawingTest;

/// Shapes of every kind, drawn `offset` units up in user space and brought back by a matrix that scales by
/// `scale`, as a browser prints the pages of one long canvas.
std::string Scene(int offset, const std::string& scale) {
  const auto y = [offset](int near) { return " " + std::to_string(near + offset) + " "; };
  return scale + " 0 0 " + scale + " 3 0 cm 1 0 0 1 0 " + std::to_string(-offset) + " cm " +
         "q 0 0 1 rg 2 w 10" + y(10) + "m 40" + y(30) + "l 70" + y(12) + "l S Q " +                // a stroke
         "1 0 0 rg 5" + y(40) + "20.5 9.25 re f " +                                                // a fill
         "0 1 0 rg 30" + y(40) + "m 50" + y(70) + "60" + y(20) + "45" + y(45) + "c f " +           // a curve
         "q 2" + y(2) + "30 30 re W n 0 g 0" + y(0) + "m 40" + y(40) + "l 0" + y(40) + "l f Q " +  // a clip
         "q 1 0 0 1 0" + y(0) + "cm 0.5 g 10 60 10 10 re f Q";                                     // a matrix
}

TEST_F(FarCoordinates, DrawAsTheSameShapesNear) {
  for (const char* scale : {"1", "0.5", "1.25"}) {
    const Picture near = Paint(Scene(0, scale));
    EXPECT_GT(near.Ink(), 200) << scale;
    // The last offset puts every coordinate beyond 32,767.
    for (const int offset : {33'617, 52'017, 80'017, 1'000'000'017}) {
      EXPECT_EQ(Paint(Scene(offset, scale)), near) << scale << " " << offset;
    }
    // Each band rebases the paths near its own middle, on whole coordinates, and that changes nothing.
    EXPECT_EQ(Paint(Scene(80'017, scale), "", {.band_height = 7}), near) << scale;
  }
}

TEST_F(FarCoordinates, LandWhereTheirMatrixSays) {
  // As a browser prints the fifth page of a long document.
  const Picture picture = Paint("2.0833335 0 0 2.0833335 115.625 -52017.711 cm -50 24990 10 10 re f");
  EXPECT_EQ(picture.InkBounds(), (IntRect{11, 44, 33, 66}));
  EXPECT_NEAR(picture.Ink(), 20.833335 * 20.833335, 1);
}

TEST_F(FarCoordinates, ClipNothingOfThePageWithAVastClip) {
  const Picture whole = Paint("0 0 1 rg 0 0 100 100 re f");
  for (const char* clip : {"-50000 -50000 100000 100000 re", "-1000 -1000 m 100000000 0 l 0 100000000 l h",
                           "-60000 -60000 m 60000 -60000 l 60000 60000 l -60000 60000 l h"}) {
    EXPECT_EQ(Paint(std::string(clip) + " W n 0 0 1 rg 0 0 100 100 re f"), whole) << clip;
  }
  EXPECT_EQ(Paint("200000 0 10 10 re W n 0 0 100 100 re f").Ink(), 0);
}

TEST_F(FarCoordinates, LetALineFromFarAwayEnterAtItsSlope) {
  // All lie on y = 25 + x / 2, and cross the page along 111.8 units.
  for (const char* line :
       {"-199950 -99950 m 100 75 l", "0 25 m 100000 50025 l", "-1000000 -499975 m 1000000 500025 l"}) {
    const Picture picture = Paint("1 w " + std::string(line) + " S");
    EXPECT_NEAR(picture.Ink(), 111.8, 1.5) << line;
    EXPECT_LT(picture.At(50, 50).red, 64) << line;
    EXPECT_EQ(picture.At(50, 55), kWhite) << line;
    EXPECT_EQ(picture.At(50, 45), kWhite) << line;
  }
  // A far curve whose end comes into view follows it.
  const Picture curve = Paint("-300000 50 m -100000 50 -10000 50 50 50 c 50 0 l h f");
  EXPECT_NEAR(curve.Ink(), 50 * 50, 2);
}

TEST_F(FarCoordinates, KeepShapesUnderSmallScales) {
  // 0.01 is a little short in 16.16, and shrinks what it scales by one part in 2,000.
  const Picture hundredth = Paint("0.01 0 0 0.01 -500 -500 cm 55000 55000 m 59000 55000 l 59000 59000 l h f");
  EXPECT_NEAR(hundredth.Ink(), 40 * 40 / 2.0, 2);
  EXPECT_EQ(hundredth.InkBounds(), (IntRect{49, 49, 90, 90}));

  // 0.001 is a good deal shorter, and shrinks by 0.8 %: the square stays a square, the line a line.
  constexpr double kShrink = 0.99182;
  const Picture square = Paint("0.001 0 0 0.001 0 0 cm 10000 10000 80000 80000 re f");
  EXPECT_EQ(square.InkBounds(), (IntRect{9, 9, 90, 90}));
  EXPECT_NEAR(square.Ink(), kShrink * kShrink * 80 * 80, 2);
  const Picture line = Paint("0.001 0 0 0.001 0 0 cm 5000 w 10000 50000 m 90000 50000 l S");
  EXPECT_NEAR(line.Ink(), kShrink * kShrink * 80 * 5, 2);
  // Lines and dashes as wide as 16.16 cannot say: three dashes of 20 by 40.
  const Picture dashes = Paint("0.001 0 0 0.001 0 0 cm 40000 w [20000 20000] 0 d 0 50000 m 100000 50000 l S");
  EXPECT_NEAR(dashes.Ink(), kShrink * kShrink * 3 * 20 * 40, 20);
  EXPECT_EQ(dashes.At(30, 50), kWhite);
  // A graphics state's width keeps its value as the operand of w does.
  EXPECT_EQ(Paint("0.001 0 0 0.001 0 0 cm /Wide gs [20000 20000] 0 d 0 50000 m 100000 50000 l S",
                  "/ExtGState << /Wide << /LW 40000 >> >>"),
            dashes);
}

TEST_F(FarCoordinates, SetTextWhereItMeans) {
  const std::string fonts = "/Font << /F " + pdf.Add(Type3Font(pdf, kShapeGlyph + "0 0 8 8 re f")) + " /C " +
                            pdf.Add(Type3Font(pdf, kColoredGlyph + "0 0 1 rg 0 0 8 8 re f")) +
                            " /H << /Subtype /Type1 /BaseFont /Helvetica >> >>";
  const struct {
    const char* near;
    const char* far;
  } cases[] = {
      {"BT /F 10 Tf 40 50 Td (aa) Tj ET", "q 1 0 0 1 -40000 0 cm BT /F 10 Tf 40040 50 Td (aa) Tj ET Q"},
      {"BT /H 20 Tf 10 50 Td (Far) Tj ET", "q 1 0 0 1 -40000 0 cm BT /H 20 Tf 40010 50 Td (Far) Tj ET Q"},
      {"BT /H 20 Tf 10 50 Td 2 Tr (Far) Tj ET",
       "q 1 0 0 1 -80000 -80000 cm BT /H 20 Tf 80010 80050 Td 2 Tr (Far) Tj ET Q"},
      {"BT /F 10 Tf 10 50 Td [(a) -4000 (a)] TJ ET",
       "BT /F 10 Tf 1 0 0 1 -40000 -80000 Tm 40010 80050 Td [(a) -4000 (a)] TJ ET"},
      {"BT /H 20 Tf 10 50 Td (Far) Tj ET", "BT /H 20 Tf 1 0 0 1 -999990 50 Tm [-50000000] TJ (Far) Tj ET"},
      // Runs that reach beyond 16.16 from where they begin, under 0.00098, which is 1/1,024 in 16.16.
      {"BT /F 10 Tf 10 50 Td [(a) -4000 (a)] TJ ET",
       "0.00098 0 0 0.00098 0 0 cm BT /F 10240 Tf 10240 51200 Td [(a) -4000 (a)] TJ ET"},
      {"BT /H 20 Tf 10 50 Td [(F) -2000 (ar)] TJ ET",
       "0.00098 0 0 0.00098 0 0 cm BT /H 20480 Tf 10240 51200 Td [(F) -2000 (ar)] TJ ET"},
      {"BT /H 20 Tf 10 50 Td 2 Tr [(F) -2000 (ar)] TJ ET",
       "0.00098 0 0 0.00098 0 0 cm 1024 w BT /H 20480 Tf 10240 51200 Td 2 Tr [(F) -2000 (ar)] TJ ET"},
      {"BT /H 20 Tf 1 0 0 1 -990 50 Tm [(F) -50000 (ar)] TJ ET",
       "BT /H 20 Tf 1 0 0 1 -49990 50 Tm [(F) -2500000 (ar)] TJ ET"},
      {"BT /C 10 Tf 10 50 Td [(a) -4000 (a)] TJ ET",
       "0.00098 0 0 0.00098 0 0 cm BT /C 10240 Tf 10240 51200 Td [(a) -4000 (a)] TJ ET"},
      {"BT /F 10 Tf 12 Tc 10 50 Td (aaa) Tj ET",
       "0.00098 0 0 0.00098 0 0 cm BT /F 10240 Tf 12288 Tc 10240 51200 Td (aaa) Tj ET"},
  };
  for (const auto& [near, far] : cases) {
    const Picture picture = Paint(near, fonts);
    EXPECT_GT(picture.Ink(), 20) << near;
    EXPECT_EQ(Paint(far, fonts), picture) << far;
    EXPECT_EQ(Paint(far, fonts, {.band_height = 7}), picture) << far;
  }
}

TEST_F(FarCoordinates, PlaceMarksAsABrowserPrintsThemWhereTheirNearTwinsLie) {
  // The matrix that brings far marks back scales them too, and its product with the page's scale is not exact
  // in 16.16. 3.125 reads as 204,799 / 65,536, so that the far marks lie 65,536 units apart, where its
  // translation takes them back exactly. Marks a fraction of a pixel apart meet every rounding that snaps a
  // glyph or an edge to its pixel.
  const auto page = [](int pages, const std::string& mark, const std::string& text) {
    std::string marks;
    for (int eighths = 40; eighths < 1040; eighths += 59) {
      const std::string y =
          std::to_string(pages * 65'536 + eighths / 8) + "." + std::to_string(eighths % 8 * 125);
      marks += text.empty() ? "4 " + y + mark : "1 0 0 1 4 " + y + " Tm " + mark;
    }
    return "0.23999999 0 0 0.23999999 0 0 cm 3.125 0 0 3.125 0 " + std::to_string(pages * -204'799) + " cm " +
           (text.empty() ? marks + "f" : "BT " + text + marks + "ET");
  };
  const std::string fonts = "/Font << /H << /Subtype /Type1 /BaseFont /Helvetica >> >>";
  for (const auto& [mark, text] : {std::pair{" 30.5 3.5 re ", ""}, std::pair{"(Far) Tj ", "/H 6 Tf "}}) {
    const Picture near = Paint(page(0, mark, text), fonts);
    EXPECT_GT(near.Ink(), 100) << mark;
    for (const int pages : {1, 2, 5}) {
      EXPECT_EQ(Paint(page(pages, mark, text), fonts), near) << mark << pages;
    }
  }
}

TEST_F(FarCoordinates, ShadeAsTheSameShadingNear) {
  const auto ramp = [](const std::string& coords) {
    return "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [" + coords +
           "] /Function << /FunctionType 2 /Domain [0 1] /N 1 >> >>";
  };
  const std::string shadings =
      "/Shading << /Near " + ramp("10 0 90 0") + " /Far " + ramp("60010 70000 60090 70000") + " >>";
  const Picture near = Paint("10 10 80 80 re W n /Near sh", shadings);
  EXPECT_GT(near.Ink(), 1000);
  const Picture far = Paint("q 1 0 0 1 -60000 -70000 cm 60010 70010 80 80 re W n /Far sh Q", shadings);
  EXPECT_LE(LargestDifference(far, near), 1);
}

TEST_F(FarCoordinates, PaintFarPatternsAsTheSamePatternsNear) {
  const auto tiles = [&](const std::string& matrix) {
    return pdf.AddStream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 " +
                             matrix + " /Resources << >>",
                         "0 0 1 rg 0 0 5 5 re f");
  };
  const auto ramp = [&](const std::string& coords, const std::string& matrix) {
    return "<< /PatternType 2 " + matrix + " /Shading << /ShadingType 2 /ColorSpace /DeviceGray /Coords [" +
           coords + "] /Function << /FunctionType 2 /Domain [0 1] /N 1 >> >> >>";
  };
  // The far tiles lie whole steps away, and the far ramp is brought back by its matrix.
  const std::string far = "/Matrix [1 0 0 1 -60000 -70000]";
  const std::string patterns = "/Pattern << /Near " + tiles("") + " /Far " + tiles(far) + " /NearRamp " +
                               ramp("10 0 90 0", "") + " /FarRamp " + ramp("60010 70000 60090 70000", far) +
                               " >>";
  for (const auto& [near, far] : {std::pair{"/Near", "/Far"}, std::pair{"/NearRamp", "/FarRamp"}}) {
    const std::string fill = " scn 10 10 80 80 re f";
    const Picture picture = Paint(std::string("/Pattern cs ") + near + fill, patterns);
    EXPECT_GT(picture.Ink(), 1000) << near;
    EXPECT_LE(LargestDifference(Paint("1 0 0 1 60000 70000 cm /Pattern cs " + std::string(far) +
                                          " scn -59990 -69990 80 80 re f",
                                      patterns),
                                picture),
              1)
        << far;
  }
}

TEST_F(FarCoordinates, KeepAShadingsGeometryFarOrScaled) {
  const auto shading = [](int type, const std::string& coords, const std::string& more = "") {
    return "<< /ShadingType " + std::to_string(type) + " /ColorSpace /DeviceRGB /Coords [" + coords +
           "] /Extend [true true] " + more +
           " /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>";
  };
  const auto pattern = [](const std::string& matrix, const std::string& shading) {
    return "<< /PatternType 2 /Matrix [" + matrix + "] /Shading " + shading + " >>";
  };
  // A long page's background, whose axis runs 77,636 units at 0.75 a point, seen some 64% of the way along.
  const std::string page_ramp = shading(2, "0 0 0 77636");
  const std::string resources =
      "/Shading << /Ramp " + shading(2, "10 0 90 0") + " /Wide " + shading(2, "0 0 80000 0") + " /Disc " +
      shading(3, "50 50 0 50 50 40") + " /WideDisc " + shading(3, "0 0 0 0 0 40960") + " /FarRamp " +
      shading(2, "40010 0 40090 0") + " >> /Pattern << /Ramp " +
      pattern("1 0 0 1 0 0", shading(2, "10 0 90 0")) + " /Beyond " +
      pattern("1 0 0 1 -33000 0", shading(2, "0 0 100 0")) + " /Before " +
      pattern("1 0 0 1 33000 0", shading(2, "0 0 100 0")) + " /End " +
      pattern("1 0 0 1 0 0", shading(2, "-20 0 -10 0")) + " /Start " +
      pattern("1 0 0 1 0 0", shading(2, "110 0 120 0")) + " /Wide " +
      pattern("0.001 0 0 1 10 0", shading(2, "0 0 80000 0")) + " /Page " +
      pattern(".75 0 0 -.75 0 37550", page_ramp) + " /PagePiece " +
      pattern("1 0 0 1 0 0", shading(2, "0 100 0 0", "/Domain [0.643173 0.644891]")) + " >>";
  std::string halved;
  for (int i = 0; i < 10; ++i) halved += " 0.5 0 0 0.5 0 0 cm";
  const auto fill = [](const char* name) {
    return std::string("/Pattern cs /") + name + " scn 0 0 100 100 re f";
  };
  const struct {
    std::string far, near;
    int tolerance;  ///< Where the far numbers round otherwise than the near ones.
  } cases[] = {
      // The rectangle lies beyond either end of an axis 33,000 units off, which is to say in its end colours.
      {fill("Beyond"), fill("End"), 0},
      {fill("Before"), fill("Start"), 0},
      {fill("Page"), fill("PagePiece"), 1},
      {fill("Wide"), fill("Ramp"), 2},
      // As cairo draws a gradient under a small scale; 0.001 in 16.16 is 0.8% short.
      {"0.001 0 0 0.001 10 0 cm /Wide sh", "/Ramp sh", 2},
      // Halved ten times, the state's matrix is 1/64 short across, which shows at the disc's rim.
      {"1 0 0 1 50 50 cm" + halved + " /WideDisc sh", "/Disc sh", 4},
      {"q 1 0 0 1 -40000 -40000 cm 40000 40000 100 100 re W n /FarRamp sh Q", "/Ramp sh", 0},
  };
  for (const auto& c : cases) {
    const Picture near = Paint(c.near, resources);
    EXPECT_GT(near.Ink(), 1000) << c.near;
    EXPECT_LE(LargestDifference(Paint(c.far, resources), near), c.tolerance) << c.far;
  }
}

/// Pages filled with patterns of blue squares.
class TiledPages : public FarCoordinates {
 protected:
  Picture Tiles(const std::string& entries, const std::string& squares) {
    const PdfRef pattern =
        pdf.AddStream("/PatternType 1 /PaintType 1 /TilingType 1 " + entries + " /Resources << >>",
                      "0 0 1 rg " + squares + " re f");
    return Paint("/Pattern cs /P scn 0 0 100 100 re f", "/Pattern << /P " + pattern + " >>");
  }
};

TEST_F(TiledPages, RepeatFarOrLargeTilesAsTheSameTilesNear) {
  // Most put a square of 10 at (0, 0) of the page and repeat it every 40 units. 0.00098 is 1/1,024 in 16.16,
  // a scale whose determinant 16.16 cannot hold, and it brings steps of 40,960 to 40.
  const std::string small = " /Matrix [0.00098 0 0 0.00098 ";
  const struct {
    const char* what;
    std::string entries;
    std::string squares;
    std::string twin_entries = "/BBox [0 0 10 10] /XStep 40 /YStep 40";
    std::string twin_squares = "0 0 10 10";
  } cases[] = {
      {"a box far away",
       "/BBox [60000 70000 60010 70010] /XStep 40 /YStep 40 /Matrix [1 0 0 1 -60000 -70000]",
       "60000 70000 10 10"},
      {"a box beyond a million",
       "/BBox [1024000 -70000 1024010 -69990] /XStep -40 /YStep 40 /Matrix [1 0 0 1 -1024000 70000]",
       "1024000 -70000 10 10"},
      {"steps beyond 16.16", "/BBox [0 0 10240 10240] /XStep 40960 /YStep -40960" + small + "0 0]",
       "0 0 10240 10240"},
      {"a far matrix and steps beyond 16.16",
       "/BBox [0 0 10240 10240] /XStep 40960 /YStep 40960" + small + "-100000 200000]", "0 0 10240 10240"},
      {"a far box and steps beyond 16.16",
       "/BBox [1024000 -2048000 1034240 -2037760] /XStep -40960 /YStep 40960" + small + "-1000 2000]",
       "1024000 -2048000 10240 10240"},
      {"a box far smaller than its steps", "/BBox [0 0 1 1] /XStep 20000 /YStep 4 /Matrix [10 0 0 10 0 0]",
       "0 0 1 1", "/BBox [0 0 10 10] /XStep 1000 /YStep 40"},
      {"a step of 2^31", "/BBox [0 0 10240 10240] /XStep 2147483648.0 /YStep 40960" + small + "0 0]",
       "0 0 10240 10240", "/BBox [0 0 10 10] /XStep 1000 /YStep 40"},
      {"a box and steps beyond 16.16", "/BBox [0 0 81920 81920] /XStep 81920 /YStep 81920" + small + "0 0]",
       "0 0 10240 10240 re 40960 0 10240 10240 re 0 40960 10240 10240 re 40960 40960 10240 10240",
       "/BBox [0 0 80 80] /XStep 80 /YStep 80", "0 0 10 10 re 40 0 10 10 re 0 40 10 10 re 40 40 10 10"},
  };
  for (const auto& c : cases) {
    const Picture twin = Tiles(c.twin_entries, c.twin_squares);
    EXPECT_GT(twin.Ink(), 2 * 10 * 10) << c.what;
    EXPECT_EQ(Tiles(c.entries, c.squares), twin) << c.what;
  }
}

TEST_F(TiledPages, KeepTheirShapeUnderSmallScales) {
  // 0.01 is 655/65,536 in 16.16, so that steps of 40,000 come to 399.78 and not 400: the square that the twin
  // puts at 40 starts at 39.78, and the pictures differ only along its edges.
  const Picture far =
      Tiles("/BBox [0 0 10000 10000] /XStep 40000 /YStep -40000 /Matrix [0.01 0 0 0.01 -360 -360]",
            "0 0 5000 5000");
  const Picture twin =
      Tiles("/BBox [0 0 100 100] /XStep 400 /YStep -400 /Matrix [1 0 0 1 -360 -360]", "0 0 50 50");
  EXPECT_EQ(twin.InkBounds(), (IntRect{39, 39, 91, 91}));
  EXPECT_EQ(far.InkBounds(), (IntRect{38, 38, 91, 91}));
  EXPECT_NEAR(far.Ink(), twin.Ink(), twin.Ink() / 200);
  EXPECT_LE(LargestDifference(far, twin), 64);

  // At 1/1,000, cells of 100,000 are 0.8 % small as paths are at that scale, and the page shows the edges of
  // the next ones. The content of a cell is drawn under a scale of 1/500, which 16.16 holds to 0.3 %.
  const Picture thousandth =
      Tiles("/BBox [0 0 100000 100000] /XStep 100000 /YStep 100000 /Matrix [0.001 0 0 0.001 0 0]",
            "0 0 50000 50000 re 50000 50000 50000 50000");
  const Picture path = Paint(
      "0 0 1 rg 0.001 0 0 0.001 0 0 cm 0 0 50000 50000 re 50000 50000 50000 50000 re "
      "100000 0 50000 50000 re 0 100000 50000 50000 re f");
  EXPECT_EQ(thousandth.InkBounds(), path.InkBounds());
  EXPECT_NEAR(thousandth.Ink(), path.Ink(), path.Ink() / 100);
  for (const auto& [x, y] : {std::pair{25, 25}, std::pair{75, 75}}) {
    EXPECT_EQ(thousandth.At(x, y), kBlue) << x << " " << y;
  }
  for (const auto& [x, y] : {std::pair{75, 25}, std::pair{25, 75}}) {
    EXPECT_EQ(thousandth.At(x, y), kWhite) << x << " " << y;
  }
}

TEST_F(FarCoordinates, FailedAllocationsLeaveNothingBehind) {
  EXPECT_GT(SweepDrawing(File(Scene(80'017, "1.25"))), 10);
  // A run laid out again in a larger frame.
  EXPECT_GT(
      SweepDrawing(File("0.00098 0 0 0.00098 0 0 cm BT /H 20480 Tf 10240 51200 Td [(F) -2000 (ar)] TJ ET",
                        "/Font << /H << /Subtype /Type1 /BaseFont /Helvetica >> >>")),
      10);
}

}  // namespace
}  // namespace qv::test
