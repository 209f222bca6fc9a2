/*
 * Type 3 fonts, whose glyphs are small content streams, are built from two procedures and tested
 * in both ways of drawing. A glyph either becomes a bitmap, which a cache has filled through the
 * `render` callback, or is drawn directly into a consumer. The tests replace `render` to count its
 * calls, make it fail or let it call back into the font. Glyph numbers start at 1 in the order of
 * /CharProcs, and 0 stands for no procedure.
 */
#include "data_io/buffered_stream.h"
#include "pdf/content/display_list.h"
#include "pdf/content/nested_list_player.h"
#include "pdf/content/trace_consumer.h"
#include "pdf/text/font_fixture.h"

namespace qv::pdf::text {
namespace {

using testing::ElementsAre;

class Type3Font : public FontFixture {
 protected:
  /// A font whose codes "a" and "b" have the given procedures.
  std::string Entries(const std::string& a, const std::string& b, const std::string& entries = "") {
    // Extra entries go in front because the first of two equal keys counts: "/Encoding null"
    // placed here overrides the /Encoding that follows.
    return entries +
           " /Subtype /Type3 /FontMatrix [2 0 0 2 0 0] /FirstChar 97 /LastChar 98 /Widths [4 8]"
           " /Encoding << /Differences [97 /first /second /first /unknown] >> /CharProcs << /second " +
           pdf.AddStream("", b) + " /first " + pdf.AddStream("", a) + " >>";
  }

  const fonts::GlyphBitmap& Bitmap(const PDFFont& font, uint32_t glyph, Fixed16_16 size) {
    // The member keeps the cache alive after the return, since the caller gets a reference
    // obtained from it. The next call assigns the member anew, so finish with one bitmap before
    // asking for another. The negative scale turns the upward y axis of glyphs into the downward
    // one of bitmaps.
    cache_ = font.GetFontProgram()->GetBitmapCache(Matrix::Scale(size, -size));
    return cache_->GetGlyph(glyph, *font.GetFontProgram(), {0, -10, 10, 0}, {});
  }

  // The advance is 4 and the box runs from (0, 0) to (4, 8), before the font matrix doubles both.
  const std::string shape = "4 0 0 0 4 8 d1";

 private:
  SharedRef<fonts::BitmapCache> cache_;
};

TEST_F(Type3Font, CodesCountProceduresFromOne) {
  const PDFFontRef font = Font(Entries(shape, shape));
  // /second is listed first in /CharProcs, so b is glyph 1 and a is glyph 2. Code d names a
  // procedure that does not exist, and e has no name.
  EXPECT_THAT(Glyphs(*font, "abcde"), ElementsAre(2, 1, 2, 0, 0));
  // Widths come in thousandths: 4 doubled by the font matrix is 8000. Code c has a glyph but lies
  // past /LastChar, so its width is 0.
  EXPECT_THAT(Widths(*font, "abc"), ElementsAre(8000, 16000, 0));
  for (const char* damage : {"/Encoding null", "/CharProcs null", "/FontMatrix [1]", "/Widths null"}) {
    EXPECT_EQ(ErrorOf(Entries(shape, shape, damage)), RuntimeCode::Malformed) << damage;
  }
}

TEST_F(Type3Font, ShapesArePlayedOnceIntoTheBoxOfAllGlyphs) {
  int plays = 0;
  render = [&](const content::ContentRecord& procedure, const GlyphCanvas& canvas) {
    ++plays;
    EXPECT_TRUE(procedure.GetResources());
    EXPECT_EQ(canvas.matrix, Matrix::Scale(2_fx, -2_fx));
    std::ranges::fill(canvas.coverage,
                      data_io::BufferedDataBlockStream(ctx, procedure.OpenContent()).ReadByte());
  };
  const PDFFontRef font = Font(Entries(shape, "% reversed\n8 0 8 4 1 -2.0 d1", "/Resources << >>"));
  // The reversed corners (8, 4) and (1, -2) are put in order and doubled, giving (2, -4) to (16,
  // 8). Joined with (0, 0) to (8, 16) of the other glyph, they make this box. The bitmap has it
  // with y turned over, from -16 to 4.
  EXPECT_EQ(font->GetFontBBox(), (FixedRect{0_fx, -4_fx, 16_fx, 16_fx}));
  EXPECT_EQ(Bitmap(*font, 2, 1_fx).Box(), (IntRect{0, -16, 16, 4}));
  // The callback fills the canvas with the first byte of the procedure, the 4 that begins `shape`.
  EXPECT_EQ(Bitmap(*font, 2, 1_fx).Coverage().back(), '4');
  EXPECT_EQ(std::ranges::max(Bitmap(*font, 0, 1_fx).Coverage()), 0);
  // Glyph 2 was asked for twice but played once, and glyph 0 has nothing to play.
  EXPECT_EQ(plays, 1);
}

TEST_F(Type3Font, LargeGlyphsAreClippedOrRefused) {
  // Unclipped, the glyph would be 8000 by 16000 pixels. The clip in Bitmap reaches 10 up and to
  // the right, and the bitmap ends at 12.
  EXPECT_EQ(Bitmap(*Font(Entries(shape, shape)), 1, 1000_fx).Box(), (IntRect{0, -12, 12, 0}));
  const PDFFontRef huge = Font(Entries(shape, "0 0 -99999 -99999 99999 99999 d1", "/Resources << >>"));
  EXPECT_EQ(Try(ctx, [&] { Bitmap(*huge, 1, 100_fx); }), RuntimeCode::OutOfMemory);
}

TEST_F(Type3Font, OneColouredOrFailingProcedureMakesAllDrawDirectly) {
  EXPECT_FALSE(Font(Entries(shape, shape))->DrawsGlyphsDirectly());
  EXPECT_TRUE(Font(Entries(shape, "4 0 d0"))->DrawsGlyphsDirectly());
  // Here /first is a number instead of a stream. In the last case both procedures are well formed
  // and the rendering throws.
  EXPECT_TRUE(Font(Entries(shape, shape, "/CharProcs << /first 5 >>"))->DrawsGlyphsDirectly());
  render = [&](auto&, auto&) { ThrowError(ctx, RuntimeCode::Malformed); };
  EXPECT_TRUE(Font(Entries(shape, shape))->DrawsGlyphsDirectly());
}

TEST_F(Type3Font, DirectGlyphsFallBackOnTheResourcesOfThePage) {
  struct Consumer : test::TraceConsumer, content::NestedListPlayer {
    using TraceConsumer::TraceConsumer;
    void PlayNestedList(content::DisplayList& list) override { Play(list); }
    content::ColorSpaceResolver& GetColorSpaceContext() override { return spaces; }
    int64_t DecodeAllowance() const override { return content::DisplayList::kMostDecodedBytes; }
    test::DeviceSpaces spaces;
  };
  const content::Resources page = Open("/ExtGState << /G << >> >>");
  const auto draw = [&](uint32_t glyph, const std::string& entries) {
    const PDFFontRef font = Font(Entries("4 0 d0 /G gs", shape, entries));
    std::string trace;
    Consumer consumer(ctx, trace);
    return Try(ctx, [&] { font->DrawGlyph(ctx, consumer, glyph, page); }) ? "error" : trace;
  };
  EXPECT_THAT(draw(2, ""), testing::HasSubstr("gs"));
  // An empty dictionary of the font's own still hides that of the page, so /G is not found.
  EXPECT_THAT(draw(2, "/Resources << >>"), testing::HasSubstr("passed over"));
  // These /CharProcs hold a single entry, which makes the number 5 glyph 1.
  EXPECT_EQ(draw(1, "/CharProcs << /first 5 >>"), "error");
  EXPECT_EQ(draw(0, ""), "");
}

TEST_F(Type3Font, AFontThatShowsItselfComesToAnEnd) {
  const store::Dictionary dictionary = Open(Entries(shape, shape, "/Resources << >>"));
  int depth = 0;
  render = [&](auto&, const GlyphCanvas& canvas) {
    ++depth;
    // The same dictionary leads back to the same font, so each rendering asks for glyph 1 again.
    // Only a limit on the nesting ends this, and it has to report an error after fewer than ten
    // rounds.
    const SharedRef<fonts::Font> program = FindOrCreatePDFFont(canvas.fonts, dictionary)->GetFontProgram();
    program->GetBitmapCache({})->GetGlyph(1, *program, {}, {});
  };
  EXPECT_EQ(Try(ctx, [&] { Bitmap(*FindOrCreatePDFFont(Fonts(), dictionary), 1, 8_fx); }),
            RuntimeCode::StackExhausted);
  EXPECT_LT(depth, 10);
}

}  // namespace
}  // namespace qv::pdf::text
