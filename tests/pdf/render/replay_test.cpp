/*
 * Plays whole pages, with their nested forms and glyphs, and checks that state is saved and
 * restored, that forms are clipped and inherit properly, and that runaway content ends in an error
 * while what was already drawn stays. Many tests put a 5 by 5 square before the fault, so that an
 * ink of 25 proves both. The last tests share BusyFile, a page that mixes many features, and draw
 * it in bands, cancelled at each mark and with each allocation failing in turn; afterwards the
 * same document must still give the full picture.
 */
#include <cmath>

#include "pdf/render/gstate_consumer.h"
#include "support/drawing.h"
#include "type3_fonts.h"

namespace qv::test {
namespace {

// Its domain is not one that the runtime's own codes use here, so a match shows that the error
// thrown by the callback came through unchanged.
constexpr ErrorRecord kCancelled{"test", 0};

class Replay : public DrawingTest {
 protected:
  // The stream joins the fixture's document at once; the returned text only names it /X. The box
  // is fixed, so a test that needs another box builds its stream itself.
  std::string Form(const std::string& content, const std::string& entries = "") {
    return "/XObject << /X " + pdf.AddStream("/Subtype /Form /BBox [0 0 100 100] " + entries, content) +
           " >>";
  }

  /// A page with a little of everything, nested.
  std::string BusyFile() {
    const std::string fonts = "/Font << /H << /Subtype /Type1 /BaseFont /Helvetica >> /S " +
                              Type3Font(pdf, kShapeGlyph + "0 0 m 9 3 l 4 12 l f", "/Resources << >>") +
                              " /C " + Type3Font(pdf, kColoredGlyph + "0 1 0 rg 0 0 7 9 re f") + " >>";
    // `5 Tr` strokes the two large letters and adds them to the clip, so the blue rectangle at the
    // end shows only through them. The form is drawn twice, within a triangular clip, and its
    // matrix is skewed.
    return File(
        R"(1 0 0 RG [3 1 1 1 1 1 1 1 2 2] 0 d 3 w 5 5 m 90 20 20 70 95 95 c S [] 0 d
                   q 0 0 m 100 10 l 40 100 l W n /X Do /X Do Q
                   BT /H 9 Tf 3 80.3 Td (Hog) Tj 0 -11.1 Td [(j) -2000] TJ /S 9 Tf (aa) Tj /C 9 Tf (a) Tj ET
                   0 w 0 49.9 m 100 49.9 l S BT /H 1 Tf 50 9.9 Td (greeked text) Tj ET
                   BT /H 40 Tf 5 Tr 30 20 Td (O) Tj (k) Tj ET 0 0 1 rg 0 0 100 40 re f)",
        fonts + Form("0.5 g 20 20 60 30 re B BT /H 210 Tf 0 -9 Td (x) Tj ET", "/Matrix [1 0.2 0 1 0 0]"));
  }
};

// A `q` left open at the end does no harm. A `Q` without a `q` ends its content: the square at 9 9
// in the last case is not drawn.
TEST_F(Replay, SegmentsRestoreTheState) {
  const std::pair<std::string, IntRect> cases[] = {
      {"q 2 0 0 2 9 9 cm 1 g Q 0 0 5 5 re f", {0, 0, 5, 5}},
      {"q q 1 0 0 1 9 9 cm 0 0 5 5 re f Q", {9, 9, 14, 14}},
      {"0 0 5 5 re f Q 9 9 5 5 re f", {0, 0, 5, 5}},
  };
  for (const auto& [content, bounds] : cases) EXPECT_EQ(Paint(content).InkBounds(), bounds) << content;
}

// The path begun before `3 J` survives to the `f` after it. The last `Q` closes a `q` from before
// the text object, and the square between them still appears.
TEST_F(Replay, AnOperatorPassedOverIsReportedAndTheRestDraws) {
  const Drawing drawing = Draw("0 0 5 5 re f ETBT 10 0 5 5 re 3 J f SCN q BT q 20 0 5 5 re f Q Q ET f");
  EXPECT_EQ(drawing.error, std::nullopt);
  EXPECT_EQ(drawing.events, std::vector(3, pdf::render::kPassedOverEvent));
  EXPECT_EQ(drawing.picture, Paint("0 0 5 5 re 10 0 5 5 re 20 0 5 5 re f"));
}

TEST_F(Replay, FormInheritsTheState) {
  const std::string form =
      Form("0 0 5 5 re f 0 0 1 rg 3 0 0 3 0 0 cm Q 0 0 99 99 re f", "/Matrix [2 0 0 2 10 0]");
  // The form's 5 by 5 square becomes 10 by 10 at (10, 20) through both matrices, in the page's
  // red. Its surplus `Q` ends only the form, and its blue and its scale do not reach the page's
  // next square, which stays red and 5 by 5.
  EXPECT_EQ(Paint("1 0 0 rg 1 0 0 1 0 20 cm /X Do 50 0 5 5 re f", form),
            Paint("1 0 0 rg 10 20 10 10 re 50 20 5 5 re f"));
}

// Through its matrix, in whichever order its corners come, and within the clip that the caller has set. A
// box with no area clips nothing.
TEST_F(Replay, FormIsClippedToItsBox) {
  const struct {
    std::string entries;
    std::string caller;
    std::string expected;
  } cases[] = {
      {"/BBox [2 2 6 4] /Matrix [2 0 0 2 10 0]", "", "14 4 8 4 re f"},
      {"/BBox [6 4 2 2] /Matrix [2 0 0 2 10 0]", "", "14 4 8 4 re f"},
      {"/BBox [2 2 6 4] /Matrix [0 2 -2 0 50 0]", "", "42 4 4 8 re f"},
      {"/BBox [0 0 10 10] /Matrix [1 1 -1 1 50 20]", "", "1 1 -1 1 50 20 cm 0 0 10 10 re W n 0 0 99 99 re f"},
      {"/BBox [2 2 6 4]", "0 0 4 9 re W n", "2 2 2 2 re f"},
      {"/BBox [2 2 2 4]", "", "0 0 99 99 re f"},
      {"/BBox [0 0 0 0]", "", "0 0 99 99 re f"},
  };
  // In the first case x runs from 2 * 2 + 10 = 14 to 6 * 2 + 10 = 22 and y from 4 to 8. The
  // quarter turn sends y 2 to 4 onto x 46 to 42. A box turned by 45 degrees is no longer upright,
  // so it has to clip as a path.
  for (const auto& [entries, caller, expected] : cases) {
    const std::string form =
        "/XObject << /X " + pdf.AddStream("/Subtype /Form " + entries, "0 0 99 99 re f") + " >>";
    EXPECT_EQ(Paint(caller + "/X Do", form), Paint(expected)) << entries << caller;
  }
  // A shading would paint all that the clip allows.
  const std::string black =
      "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] /Extend [true true] /Function "
      "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0] /N 1 >> >>";
  const PdfRef shaded = pdf.AddStream(
      "/Subtype /Form /BBox [2 2 6 4] /Resources << /Shading << /S " + black + " >> >>", "/S sh");
  // The shading extends both ways without end, so the bounds of its ink are exactly the box.
  EXPECT_EQ(Paint("/X Do", "/XObject << /X " + shaded + " >>").InkBounds(), (IntRect{2, 2, 6, 4}));
}

TEST_F(Replay, EachContentHasItsOwnDefaultSpaces) {
  const std::string linear_gray = "/ColorSpace << /DefaultGray [/CalGray << /WhitePoint [0.95 1 1.09] >>] >>";
  const Picture picture = Paint("0.5 g 0 0 5 5 re f /X Do 0.5 g 20 0 5 5 re f",
                                Form("0.5 g 10 0 5 5 re f", "/Resources << " + linear_gray + " >>"));
  EXPECT_NEAR(picture.At(1, 1).red, 127, 1);
  // /CalGray without a gamma is linear, so 0.5 comes out at about 186 instead of 127. The squares
  // on the page before and after the form keep the plain value, which shows that the form's
  // default space does not leak.
  EXPECT_NEAR(picture.At(11, 1).red, 255 * std::pow(0.5, 1 / 2.2), 2);
  EXPECT_NEAR(picture.At(21, 1).red, 127, 1);
}

TEST_F(Replay, FormsThatAreCalledAgainDrawTheirOwnContent) {
  const std::string forms = "/XObject << /A " +
                            pdf.AddFlateStream("/Subtype /Form /BBox [0 0 9 9]", "0 0 1 1 re f") + " /B " +
                            pdf.AddFlateStream("/Subtype /Form /BBox [0 0 9 9]", "0 0 1 9 re f") + " >>";
  std::string content;
  // The order has both repeats and alternations, so a form is called again directly and also after
  // the other. Six A of ink 1 and four B of ink 9 make 42.
  for (const char name : std::string_view("AAABABBBAA"))
    content += std::string("/") + name + " Do 1 0 0 1 2 0 cm ";
  EXPECT_EQ(Paint(content, forms).Ink(), 6 * 1 + 4 * 9);
}

TEST_F(Replay, CyclesEndInAnErrorThatKeepsWhatWasDrawn) {
  const auto cyclic_font = [&](const std::string& kind) {
    // The font has to be reserved before it is written, because its own resources refer to it.
    const PdfRef font = pdf.Reserve();
    const std::string fonts = "/Font << /F " + font + " >>";
    pdf.Set(font, Type3Font(pdf, kind + "BT /F 16 Tf (a) Tj ET", "/Resources << " + fonts + " >>"));
    return fonts;
  };
  // The form has no resources of its own, so its `/X` is found in those of the page, and that
  // closes the cycle.
  const std::pair<std::string, std::string> cases[] = {
      {"/X Do", Form("/X Do /X Do")},
      {"BT /F 8 Tf (a) Tj ET", cyclic_font(kShapeGlyph)},
      {"BT /F 8 Tf (a) Tj ET", cyclic_font(kColoredGlyph)},
  };
  for (const auto& [content, resources] : cases) {
    const Drawing drawing = Draw("0 0 5 5 re f " + content, resources);
    EXPECT_EQ(drawing.error, RuntimeCode::StackExhausted) << resources;
    EXPECT_EQ(drawing.picture.Ink(), 25) << resources;
  }
}

TEST_F(Replay, DeepNestingEndsInTheStackErrorAndKeepsWhatWasDrawn) {
  std::string saves;
  for (int i = 0; i < 100'000; ++i) saves += "q ";
  std::string forms = "/XObject << /X " + pdf.AddStream("/Subtype /Form /BBox [0 0 1 1]", "") + " >>";
  // Forms nest too deep for the content of forms at 40 levels, but their saves reach the stack's end first.
  for (int i = 0; i < 39; ++i) {
    // Each save is two characters, so every level contributes 60 of them before it calls the next
    // form.
    forms = "/XObject << /X " +
            pdf.AddStream("/Subtype /Form /BBox [0 0 1 1] /Resources << " + forms + " >>",
                          saves.substr(0, 2 * 60) + "/X Do") +
            " >>";
  }
  const std::pair<std::string, std::string> cases[] = {
      {saves + "9 9 5 5 re f", ""},
      {"/X Do", forms},
  };
  for (const auto& [content, resources] : cases) {
    const Drawing drawing = Draw("0 0 5 5 re f " + content, resources);
    EXPECT_EQ(drawing.error, RuntimeCode::StackExhausted) << resources;
    EXPECT_EQ(drawing.picture.Ink(), 25) << resources;
  }
}

// The work limit must hold for plays of empty content as well as for few plays of long content.
// The figure is carried in `plays`, which a drawing can also be started with, so that the limit is
// tested without drawing up to it.
TEST_F(Replay, ADrawingEndsWhenItsFormsAndGlyphsHaveCostTooMuchWork) {
  using pdf::render::GStateConsumer;
  // Each level, of forms or of glyphs, draws the next twice; the innermost draws `leaf`.
  const auto nest = [&](int levels, const std::string& leaf) {
    // Each level only refers to the one below, so 30 levels take 31 streams in the document but
    // would need 2^31 - 1 plays.
    std::string form = pdf.AddStream("/Subtype /Form /BBox [0 0 1 1]", leaf).Text();
    std::string font = pdf.Add(Type3Font(pdf, kColoredGlyph + leaf)).Text();
    for (int level = 0; level < levels; ++level) {
      form = pdf.AddStream("/Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /N " + form + " >> >>",
                           "/N Do /N Do")
                 .Text();
      font = pdf.Add(Type3Font(pdf, kColoredGlyph + "BT /N 1 Tf (aa) Tj ET",
                               "/Resources << /Font << /N " + font + " >> >>"))
                 .Text();
    }
    return std::pair{"/XObject << /X " + form + " >>", "/Font << /F " + font + " >>"};
  };
  constexpr int kLevels = 5;
  // Levels double: 1 + 2 + 4 + 8 + 16 + 32 = 63 plays for five levels. Of these 31 are not
  // innermost, which is the `kPlays / 2` below, and each of them holds two records.
  constexpr int64_t kPlays = (int64_t{2} << kLevels) - 1;
  std::string long_leaf;
  for (int i = 0; i < 1000; ++i) long_leaf += "1 w ";
  const auto [small_forms, small_fonts] = nest(kLevels, "");
  const auto [huge_forms, huge_fonts] = nest(30, "");
  // 2^14 = 16384 innermost plays of 1000 records each make over 16 million records, so here the
  // records and not the number of plays use up the limit.
  const auto [heavy_forms, heavy_fonts] = nest(14, long_leaf);

  // A play costs its opening and the records that it holds: two in each form but the innermost.
  const Drawing small = Draw("/X Do", small_forms);
  ASSERT_EQ(small.error, std::nullopt);
  EXPECT_EQ(small.plays, kPlays * GStateConsumer::kWorkPerPlay + (kPlays / 2) * 2);
  const int64_t small_glyphs = Draw("BT /F 8 Tf (a) Tj ET", small_fonts).plays;
  EXPECT_GT(small_glyphs, kPlays * GStateConsumer::kWorkPerPlay);

  // Starting at `most - small.plays` lands exactly on the limit, which is still allowed; one more
  // exceeds it. The square on the page itself adds nothing to the count, or the exact cases would
  // fail.
  const int64_t most = GStateConsumer::kMostWork;
  const std::tuple<std::string, std::string, int64_t, std::optional<ErrorRecord>> cases[] = {
      {"/X Do", small_forms, most - small.plays, std::nullopt},
      {"/X Do", small_forms, most - small.plays + 1, RuntimeCode::LimitExceeded},
      {"BT /F 8 Tf (a) Tj ET", small_fonts, most - small_glyphs, std::nullopt},
      {"BT /F 8 Tf (a) Tj ET", small_fonts, most - small_glyphs + 1, RuntimeCode::LimitExceeded},
      {"/X Do", huge_forms, 0, RuntimeCode::LimitExceeded},
      {"BT /F 8 Tf (a) Tj ET", huge_fonts, 0, RuntimeCode::LimitExceeded},
      // Less than a thousandth of the plays that the limit allows of empty forms.
      {"/X Do", heavy_forms, 0, RuntimeCode::LimitExceeded},
      {"BT /F 8 Tf (a) Tj ET", heavy_fonts, 0, RuntimeCode::LimitExceeded},
  };
  for (const auto& [content, resources, before, error] : cases) {
    const Drawing drawing = Draw("0 0 5 5 re f " + content, resources, {.plays = before});
    EXPECT_EQ(drawing.error, error) << resources << " after " << before;
    EXPECT_EQ(drawing.picture.Ink(), 25) << resources;
    // It stops at the first play past the limit, or where a list that has played takes it past.
    EXPECT_LE(drawing.plays, most + std::max<int64_t>(GStateConsumer::kWorkPerPlay, 1000)) << resources;
  }
}

TEST_F(Replay, ADrawingEndsWhenItHasDecodedTooMuchContent) {
  constexpr int64_t kMost = pdf::content::DisplayList::kMostDecodedBytes;
  const std::string twice = "/Filter [/FlateDecode /FlateDecode]";
  const auto page = [&](std::string_view head, int64_t spaces, std::string_view tail,
                        std::string_view resources) {
    // The copy keeps one case's page and stream out of the next one's file.
    PdfBuilder file = pdf;
    file.AddBarePage("/MediaBox [0 0 100 100] /Resources << " + std::string(resources) + " >> /Contents " +
                     file.AddStream(twice, DeflateBomb(head, spaces, tail)));
    return file.Build();
  };
  const std::string form = "/XObject << /X " +
                           pdf.AddStream("/Subtype /Form /BBox [0 0 9 9] " + twice,
                                         DeflateBomb("0 0 5 5 re f", kMost / 2 + 1, "")) +
                           " >>";
  // The two operators of 12 characters are the 24 taken off in the first case, so head, spaces and
  // tail add up to exactly kMost. In the last case the form is decoded again for its second call
  // and both count; the second call still paints its square before the limit ends it, which gives
  // 50.
  const std::tuple<std::string, std::optional<ErrorRecord>, int> cases[] = {
      {page("0 0 5 5 re f", kMost - 24, "9 9 5 5 re f", ""), std::nullopt, 50},
      {page("0 0 5 5 re f", kMost, "9 9 5 5 re f", ""), RuntimeCode::LimitExceeded, 25},
      // Each form is within the bound, but not both together: the second draws what comes before it.
      {page("/X Do", 0, "", form), std::nullopt, 25},
      {page("/X Do", 0, " 1 0 0 1 9 9 cm /X Do", form), RuntimeCode::LimitExceeded, 50},
  };
  for (const auto& [file, error, ink] : cases) {
    DrawnDocument document(ctx, file);
    Drawing drawing;
    // The result of the fiber itself must be clean before `drawing` means anything; the error of
    // the page is held in `drawing.error`.
    ASSERT_EQ(RunOnFiber(ctx, [&] { drawing = document.Draw(0); }), std::nullopt);
    EXPECT_EQ(drawing.error, error) << ink;
    EXPECT_EQ(drawing.picture.Ink(), ink);
  }
}

TEST_F(Replay, GivesTheSamePixelsAgainAndInBands) {
  const std::string file = BusyFile();
  for (const Fixed16_16 scale : {1_fx, 2.3_fx}) {
    DrawnDocument document(ctx, file);
    const Drawing whole = document.Draw(0, {scale, 3_fx});
    ASSERT_EQ(whole.error, std::nullopt);
    // 1000 rows take in the whole page at once, while 17 and 1 cut through glyphs, curves and
    // clips.
    for (const int32_t rows : {1000, 17, 1}) {
      EXPECT_EQ(document.Draw(0, {scale, 3_fx, rows}).picture, whole.picture) << rows;
    }
    // A document that has drawn nothing before must agree too, so the bands cannot lean on what an
    // earlier drawing left behind.
    EXPECT_EQ(DrawnDocument(ctx, file).Draw(0, {scale, 3_fx, 9}).picture, whole.picture);
  }
}

TEST_F(Replay, CanBeCancelledAtEveryMark) {
  const std::string file = BusyFile();
  const Drawing whole = DrawnDocument(ctx, file).Draw();
  // Taken after the first document is gone, so it counts nothing that belongs to a document. The
  // inner block in the loop ends each document's life before the comparison.
  const size_t baseline = ctx.SettledBytes();
  for (int32_t last = 1; last <= whole.marks; ++last) {
    {
      DrawnDocument document(ctx, file);
      const Drawing cut = document.Draw(0, {.on_mark = [&](int32_t marks) {
                                          if (marks == last) ThrowError(ctx, kCancelled);
                                        }});
      EXPECT_EQ(cut.error, kCancelled);
      EXPECT_EQ(cut.marks, last);
      // The document that was interrupted must itself still draw the full picture, not just a
      // fresh one.
      EXPECT_EQ(document.Draw().picture, whole.picture) << last;
    }
    EXPECT_EQ(ctx.SettledBytes(), baseline) << last;
  }
}

TEST_F(Replay, RecoversFromEveryFailedAllocation) {
  const std::string file = BusyFile();
  const Picture whole = DrawnDocument(ctx, file).Draw().picture;
  const size_t baseline = ctx.SettledBytes();
  // Each round fails a later allocation, until a drawing finishes without reaching the nth. The
  // HasFailure condition ends the loop at the first failed check.
  for (size_t n = 1; !HasFailure(); ++n) {
    EXPECT_EQ(ctx.SettledBytes(), baseline) << n;
    DrawnDocument document(ctx, file);
    // Set after the document is opened, so the count covers the drawing and not the opening.
    ctx.Host().FailAllocation(n);
    const std::optional<ErrorRecord> error = document.Draw().error;
    if (!ctx.Host().AllocationFailed()) break;
    // Must be cleared before the second drawing, which has to succeed.
    ctx.Host().FailAllocation(0);
    // A drawing may get over the failure and report no error; if it does report one, it has to be
    // OutOfMemory.
    EXPECT_EQ(error.value_or(RuntimeCode::OutOfMemory), RuntimeCode::OutOfMemory) << n;
    EXPECT_EQ(document.Draw().picture, whole) << n;
  }
}

}  // namespace
}  // namespace qv::test
