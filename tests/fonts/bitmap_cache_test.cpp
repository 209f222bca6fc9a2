/*
 * Checks how glyph bitmaps are rendered, kept, charged to memory and given up. The fixture loads a
 * font and asks it for the cache that belongs to a matrix; GetGlyph on that cache then finds a
 * bitmap or renders it. Tests at ordinary sizes follow kept bitmaps, while those at large sizes
 * check that a clipped part is rendered and not kept. For extreme boxes and outlines, small
 * subclasses replace the rendering or the outline, so that no font file has to contain them.
 */
#include "fonts/bitmap_cache.h"

#include <gtest/gtest.h>

#include "fonts/font_test_support.h"
#include "fonts/outline_bitmap_cache.h"
#include "support/test_context.h"

namespace qv::fonts {
namespace {

constexpr uint32_t kSpace = 3;
constexpr uint32_t kCapitalH = 43;

class BitmapCacheTest : public ::testing::Test {
 protected:
  // The negative vertical scale turns the font's upward axis into the device's downward one, so
  // ink above the baseline has negative y.
  SharedRef<BitmapCache> CacheAt(Fixed16_16 size) {
    return font_->GetBitmapCache(Matrix::Scale(size, -size));
  }

  const GlyphBitmap& Glyph(BitmapCache& cache, uint32_t key) { return cache.GetGlyph(key, *font_, {}, {}); }

  test::TestContext ctx_;
  TransientHeap::Frame frame_{ctx_.Arena()};
  Bytes bytes_ = ReadDejaVu("SansMono");
  SharedRef<Font> font_ = LoadFont(ctx_, bytes_);
};

TEST_F(BitmapCacheTest, KeepsOneBitmapForEachGlyphAndLinearMatrix) {
  const SharedRef<BitmapCache> cache = CacheAt(12_fx);
  // Same linear part with a translation of 5, 7: the translation must not lead to a second cache.
  EXPECT_EQ(font_->GetBitmapCache({12_fx, 0_fx, 0_fx, -12_fx, 5_fx, 7_fx}), cache);
  EXPECT_NE(CacheAt(13_fx), cache);

  std::vector<const GlyphBitmap*> glyphs;
  // The addresses are compared after 600 insertions, so growth of the cache must not move a bitmap
  // that was handed out.
  for (uint32_t key = 0; key < 600; ++key) glyphs.push_back(&Glyph(*cache, key));
  for (uint32_t key = 0; key < 600; ++key) {
    ASSERT_EQ(&Glyph(*cache, key), glyphs[key]);
    ASSERT_EQ(glyphs[key]->Key(), key);
  }
  EXPECT_EQ(glyphs[kSpace]->Box(), IntRect{});
  EXPECT_EQ(glyphs[kCapitalH]->Box().y0, -9);
}

TEST_F(BitmapCacheTest, ALongRunOfNewGlyphsCanBeCancelled) {
  constexpr uint32_t kGlyphs = 100;
  uint32_t rendered = 0;
  ThreadHandle fiber = test::StartFiber(ctx_, [&] {
    const SharedRef<BitmapCache> cache = CacheAt(12_fx);
    for (; rendered < kGlyphs; ++rendered) Glyph(*cache, rendered);
  });
  // Each yield lets the fiber run until it gives way itself. If rendering never did, all 100
  // glyphs would be finished after the first turn.
  for (int turn = 0; turn < 3; ++turn) ctx_.Scheduler().Yield();
  fiber.Reset();
  EXPECT_GT(rendered, 0u);
  EXPECT_LT(rendered, kGlyphs);
}

TEST_F(BitmapCacheTest, IsChargedAsItGrowsAndEvictedOnlyWhenNobodyHoldsIt) {
  SharedRef<BitmapCache> cache = CacheAt(100_fx);
  const size_t before = ctx_.Caches().Bytes();
  const size_t pixels = Glyph(*cache, kCapitalH).Coverage().size();
  // The purge returns the bytes that remain. While this test holds the cache its bitmap has to
  // survive and be counted; after the release the same call has to reach 0.
  EXPECT_GE(ctx_.PurgeCaches(), before + pixels);
  cache.Reset();
  EXPECT_EQ(ctx_.PurgeCaches(), 0u);
}

TEST_F(BitmapCacheTest, RendersOnlyTheVisiblePartOfALargeGlyphAndKeepsNothing) {
  // The limit is a scale of 200 regardless of sign: one raw unit below it is still cached.
  EXPECT_TRUE(CacheAt(Fixed16_16::FromRaw((200_fx).raw - 1))->IsCacheable());
  EXPECT_FALSE(CacheAt(-200_fx)->IsCacheable());

  // Well inside the left stem.
  const SharedRef<BitmapCache> cache = CacheAt(1000_fx);
  const size_t size = cache->MemorySize();
  // Seen from the glyph's origin, the clip runs from 103.5 to 113.5 across and from -200 to -190
  // down. The box of 14 x 14 holds it with a small margin, and as it lies inside the stem every
  // pixel is fully covered.
  const GlyphBitmap& glyph = cache->GetGlyph(kCapitalH, *font_, {100, 0, 110, 10}, {-3.5_fx, 200_fx});
  EXPECT_EQ(glyph.Box(), (IntRect{102, -202, 116, -188}));
  EXPECT_EQ(std::ranges::count(glyph.Coverage(), 255), 14 * 14);
  EXPECT_EQ(cache->MemorySize(), size);
}

TEST_F(BitmapCacheTest, RefusesABoxThatNoMemoryCouldHold) {
  struct Boundless final : BitmapCache {
    explicit Boundless(AppContext& ctx) : BitmapCache(ctx, {}) {}
    GlyphBitmap& RenderGlyph(uint32_t key, Font&, const IntRect*) override {
      // The second box needs 65,536 * 65,536 = 2^32 bytes at one a pixel, which would wrap to 0 in
      // 32 bits and pass for a tiny request.
      return AllocGlyphBitmap(key, key == 0 ? kUnboundedRect : IntRect{0, 0, 65536, 65536});
    }
  } cache(ctx_);
  for (const uint32_t key : {0, 1}) {
    EXPECT_EQ(Try(ctx_, [&] { Glyph(cache, key); }), ErrorRecord(RuntimeCode::OutOfMemory));
  }
}

TEST_F(BitmapCacheTest, TangledOutlinesCostWhatTheirPointsDoAndDrawAsTheyShould) {
  enum : uint32_t { kSquare = 1, kStack, kScribble };
  const Bytes bytes = ReadFontFile(VELMORA_FONT_REFERENCES "/tangled.ttf");
  const SharedRef<Font> font = LoadFont(ctx_, bytes);
  ASSERT_TRUE(font);
  for (const Fixed16_16 size : {12_fx, 150_fx}) {
    const SharedRef<BitmapCache> cache = font->GetBitmapCache(Matrix::Scale(size, -size));
    const auto glyph = [&](uint32_t key) -> const GlyphBitmap& { return cache->GetGlyph(key, *font, {}, {}); };
    // 2,500 squares on one another cover what one does, but for the sampling of their rows that the many
    // edges passing one another bring about.
    const GlyphBitmap& square = glyph(kSquare);
    const GlyphBitmap& stack = glyph(kStack);
    // Equal boxes come first, since the loop below uses one index for both bitmaps.
    ASSERT_EQ(stack.Box(), square.Box()) << size.ToDouble();
    double ink = 0, stack_ink = 0;
    for (size_t i = 0; i < square.Coverage().size(); ++i) {
      // A single pixel may differ by up to 63 of 255, but the total ink checked below by no more
      // than a hundredth.
      ASSERT_NEAR(stack.Coverage()[i], square.Coverage()[i], 255 / 4) << size.ToDouble() << " at " << i;
      ink += square.Coverage()[i], stack_ink += stack.Coverage()[i];
    }
    EXPECT_NEAR(stack_ink, ink, ink / 100) << size.ToDouble();

    // Its edges cross one another some millions of times.
    const GlyphBitmap& scribble = glyph(kScribble);
    EXPECT_FALSE(scribble.Box().IsEmpty());
    // At least one pixel has ink; the crossings leave no simpler figure to compare with.
    EXPECT_LT(std::ranges::count(scribble.Coverage(), 0), scribble.Coverage().size());
  }
}

TEST_F(BitmapCacheTest, RefusesAnOutlineOfMorePointsThanAnyFaceHas) {
  // The key serves as the number of points, so the limit can be tried exactly: kMost points pass
  // and one more is refused. The points go to and fro between 0 and 1 on one line.
  struct Zigzag final : OutlineBitmapCache {
    explicit Zigzag(AppContext& ctx) : OutlineBitmapCache(ctx, {}) {}
    Matrix GetOutline(PathPoints& path, uint32_t key, Font&) override {
      for (uint32_t i = 0; i < key; ++i)
        AppendPathPoint(path, i == 0 ? PathCode::MoveTo : PathCode::LineTo, {Fixed16_16::FromInt(i % 2), 0_fx});
      return {};
    }
  } cache(ctx_);
  constexpr auto kMost = static_cast<uint32_t>(OutlineBitmapCache::kMostOutlinePoints);
  EXPECT_EQ(Try(ctx_, [&] { Glyph(cache, kMost); }), std::nullopt);
  EXPECT_EQ(Try(ctx_, [&] { Glyph(cache, kMost + 1); }), ErrorRecord(RuntimeCode::LimitExceeded));
}

}  // namespace
}  // namespace qv::fonts
