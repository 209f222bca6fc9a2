// Installed fonts, held against what make_fonts.py has read from them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numeric>

#include "fonts/font_test_support.h"
#include "fonts/truetype.h"
#include "support/test_context.h"
#include "truetype/glyph_reader.h"

namespace qv::fonts {
namespace {

using namespace truetype;

// The expected values for one font. The text file names the font on its first line; then each
// glyph has its key, name, area and point count, followed by that many x and y pairs.
struct Reference {
  struct Glyph {
    uint32_t key;
    std::string name;
    double area;
    std::vector<Point<double>> points;
  };

  explicit Reference(const std::string& name) {
    std::ifstream file(VELMORA_FONT_REFERENCES "/" + name + ".txt");
    std::string path;
    std::getline(file, path);
    font = ReadFontFile(path);
    Glyph glyph;
    // One Glyph is refilled for each entry and copied into the list after its points are read. A
    // failed read of the next entry ends the loop.
    for (size_t count; file >> glyph.key >> glyph.name >> glyph.area >> count; glyphs.push_back(glyph)) {
      glyph.points.resize(count);
      for (Point<double>& point : glyph.points) file >> point.x >> point.y;
    }
    // Without this a missing or cut-off file would leave the tests looping over few glyphs or none
    // and passing. It is not an ASSERT because a constructor cannot use one.
    EXPECT_GT(glyphs.size(), 800u);
  }

  Bytes font;
  std::vector<Glyph> glyphs;
};

/// A TrueType font taken apart, to see what its programs return.
class Hinting {
 public:
  // The stream reads from the caller's bytes, which must outlive this object.
  explicit Hinting(const Bytes& font) : stream_(ctx_, StoreOver(ctx_, font)) {}

  // The negative y scale makes y grow downwards, so callers negate it to compare with the design.
  // This must succeed before Load is called.
  TTError SetSize(Fixed16_16 size) { return instance_.SetUpInstance(Matrix::Scale(size, -size), element); }

  TTError Load(uint16_t glyph, bool hinted) {
    // The glyph tree is built in the context's arena and is needed only during this call. The
    // resulting points go to element, which comes from arena_ and outlives the frame.
    const TransientHeap::Frame frame(ctx_.Arena());
    TTGlyphNode root;
    const TTError error = TTGlyphReader(tables_, stream_, ctx_.Arena()).LoadGlyphTree(glyph, root);
    return Failed(error) ? error : instance_.LoadGlyph(root, hinted, element);
  }

  uint16_t GlyphCount() const { return tables_.profile.glyphs; }

 private:
  // Members are initialised in the order of declaration, and each one here uses those before it:
  // the tables need the stream, the instance needs the tables and the arena.
  test::TestContext ctx_;
  TransientHeap arena_{ctx_};
  data_io::BufferedDataStore stream_;
  TTFontTables tables_{stream_, 0};
  TTInstance instance_{arena_, tables_.ReadHintingData(stream_, arena_)};

 public:
  // Declared last because the instance must exist to allocate it. Each Load overwrites its points.
  TTGlyphElement element = instance_.AllocateElement(arena_);
};

TEST(RealFonts, UnhintedTrueTypePointsAgreeWithTheReference) {
  // At 64 pixels a unit is an eighth of a hinted pixel, and a component's offset may be rounded to a whole
  // one.
  const Reference reference("truetype");
  Hinting font(reference.font);
  ASSERT_EQ(font.SetSize(64_fx), TTError::None);
  for (const Reference::Glyph& glyph : reference.glyphs) {
    ASSERT_EQ(font.Load(glyph.key, false), TTError::None) << glyph.name;
    if (glyph.points.empty()) continue;
    ASSERT_EQ(font.element.PointCount(), glyph.points.size()) << glyph.name;
    for (size_t i = 0; i < glyph.points.size(); ++i) {
      // An eighth of a pixel is 8 steps of 26.6 fixed point, so dividing by 8 gives font units.
      // The tolerance of 8 units is then one whole hinted pixel.
      ASSERT_NEAR(font.element.current[i].x / 8.0, glyph.points[i].x, 8) << glyph.name;
      ASSERT_NEAR(font.element.current[i].y / -8.0, glyph.points[i].y, 8) << glyph.name;
    }
  }
}

TEST(RealFonts, CFFOutlinesAgreeWithTheReference) {
  for (const char* name : {"name_keyed", "cid_keyed"}) {
    const Reference reference(name);
    test::TestContext ctx;
    const SharedRef<Font> font = LoadFont(ctx, reference.font);
    for (const Reference::Glyph& glyph : reference.glyphs) {
      PathPoints path(ctx, 32);
      // An identity matrix must come back unchanged, which means that the points are already in
      // font units and can be compared exactly.
      ASSERT_EQ(font->GetGlyphOutline(path, glyph.key, {}), Matrix{});
      std::vector<Point<double>> points;
      for (const PackedPoint point : path) {
        const auto [x, y] = point.Position();
        // The reference lists no point for the closing of a contour.
        if (point.Code() != PathCode::Close) points.push_back({x.ToDouble(), y.ToDouble()});
      }
      ASSERT_TRUE(points == glyph.points) << glyph.name;
    }
  }
}

TEST(RealFonts, GlyphNamesAgreeWithTheReference) {
  for (const char* name : {"truetype", "name_keyed"}) {
    const Reference reference(name);
    test::TestContext ctx;
    const TransientHeap::Frame frame(ctx.Arena());
    // The reference to the font is dropped at the end of this statement, so the names must not
    // depend on it.
    const GlyphNames names = LoadFont(ctx, reference.font)->GetGlyphNames();
    ASSERT_EQ(names.size(), reference.glyphs.size());
    for (const Reference::Glyph& glyph : reference.glyphs) {
      // Three standard TrueType names go by their Unicode values here.
      if (glyph.name == ".null" || glyph.name == "nonmarkingreturn" || glyph.name == "nonbreakingspace")
        continue;
      ASSERT_EQ(names[glyph.key], glyph.name);
    }
  }
}

/// The area of a glyph's outline in pixels, by Green's theorem.
double OutlineArea(AppContext& ctx, Font& font, uint32_t glyph, const Matrix& device_matrix) {
  PathPoints path(ctx, 32);
  // The path is not in pixels yet; the returned matrix takes its points there.
  const Matrix matrix = font.GetTextSpaceOutline(path, glyph, device_matrix);
  const auto cross = [](FixedPoint a, FixedPoint b) {
    return a.x.ToDouble() * b.y.ToDouble() - a.y.ToDouble() * b.x.ToDouble();
  };
  double area = 0;
  FixedPoint start, last;
  for (auto point = path.begin(); point != path.end(); ++point) {
    const auto position = [&] { return TransformPoint(point->Position(), matrix); };
    // A close has no position of its own to use: its edge runs back to where the contour started.
    const FixedPoint next = point->Code() == PathCode::Close ? start : position();
    // Setting last as well makes the cross product of a move zero, so jumping between contours
    // adds no area.
    if (point->Code() == PathCode::MoveTo) start = last = next;
    if (point->Code() != PathCode::Curve) {
      area += cross(std::exchange(last, next), next) / 2;
      continue;
    }
    // A curve takes three points in a row, and the loop's own step then moves on from the last of
    // them.
    const FixedPoint second = (++point, position());
    const FixedPoint end = (++point, position());
    // The integral of a cubic from last to end. For control points at the thirds of a straight
    // line the sum is 10 times cross(last, end), and a twentieth of it is the half used for lines
    // above.
    area += (6 * cross(last, next) + 3 * cross(last, second) + cross(last, end) + 3 * cross(next, second) +
             3 * cross(next, end) + 6 * cross(second, end)) /
            20;
    last = end;
  }
  // The sign depends only on the direction of the contours. Holes run the other way and have
  // already been subtracted.
  return std::abs(area);
}

TEST(RealFonts, CoverageSumsToTheOutlinesArea) {
  // Upright and turned, both at 65 pixels.
  const Matrix matrices[] = {Matrix::Scale(65_fx, -65_fx), {52_fx, 39_fx, 39_fx, -52_fx}};
  for (const auto& [name, units_per_em] :
       {std::pair{"truetype", 2048}, {"name_keyed", 1000}, {"cid_keyed", 1000}}) {
    const Reference reference(name);
    test::TestContext ctx;
    const SharedRef<Font> font = LoadFont(ctx, reference.font);
    for (const Matrix& matrix : matrices) {
      const SharedRef<BitmapCache> cache = font->GetBitmapCache(matrix);
      double total_ink = 0, total_design = 0;
      for (const Reference::Glyph& glyph : std::span(reference.glyphs).first(95)) {
        const std::span<const uint8_t> coverage = cache->GetGlyph(glyph.key, *font, {}, {}).Coverage();
        const double ink = std::accumulate(coverage.begin(), coverage.end(), 0) / 255.0;
        // Within a row the scan converter takes a curve for its chord, which shaves round tops.
        EXPECT_NEAR(ink, OutlineArea(ctx, *font, glyph.key, matrix), 3 + ink / 100)
            << name << ' ' << glyph.name;
        total_ink += ink;
        // Converts square font units to square pixels: at 1000 units per em, an area of 100000
        // becomes 422.5.
        total_design += std::abs(glyph.area) * std::pow(65.0 / units_per_em, 2);
      }
      // The limit for one glyph is loose, 4 pixels for 100 of ink, so the sum is held to 2 percent
      // to show an error that leans one way.
      EXPECT_NEAR(total_ink / total_design, 1, 0.02) << name;
    }
  }
}

TEST(RealFonts, PlacesTheDieresisOfAnAWhereTheFormatPutsIt) {
  // A-dieresis of DejaVu Sans, with its components placed by a rounded offset, by matching points and by
  // offsets that a scale does and does not scale. Its own program sets the dieresis over the a across, so
  // only the heights are the format's.
  test::TestContext ctx;
  const Bytes bytes = ReadFontFile(VELMORA_FONT_REFERENCES "/composites.ttf");
  const SharedRef<Font> font = LoadFont(ctx, bytes);
  std::ifstream reference(VELMORA_FONT_REFERENCES "/composites.txt");
  std::string name;
  uint32_t glyph;
  size_t base_contours;
  size_t glyphs = 0;
  for (Rect<double> design; reference >> name >> glyph >> base_contours >> design.x0 >> design.y0 >>
                            design.x1 >> design.y1;
       ++glyphs) {
    for (const int size : {12, 50, 150, 200}) {
      PathPoints path(ctx, 32);
      const Fixed16_16 scale = Fixed16_16::FromInt(size);
      const Matrix to_device = font->GetTextSpaceOutline(path, glyph, Matrix::Scale(scale, -scale));
      size_t contour = 0;
      // If the path has no contours after the base, these values remain and both checks fail.
      double top = 1e9, bottom = -1e9;
      for (const PackedPoint point : path) {
        // The count is 1 within the first contour, so everything up to base_contours belongs to
        // the a and the rest to the dieresis.
        contour += point.Code() == PathCode::MoveTo;
        if (point.Code() == PathCode::Close || contour <= base_contours) continue;
        const double y = TransformPoint(point.Position(), to_device).y.ToDouble();
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      // Hinting moves an edge by less than a pixel.
      const double pixels_per_unit = size / 2048.0;
      // y grows downwards here, so the design's upper edge is the smallest value: 1500 units at
      // size 150 lie at about -109.9.
      EXPECT_NEAR(top, -design.y1 * pixels_per_unit, 1) << name << " at " << size;
      EXPECT_NEAR(bottom, -design.y0 * pixels_per_unit, 1) << name << " at " << size;
    }
  }
  // Shows that the reference file was found and read to its end.
  EXPECT_EQ(glyphs, 5u);
}

class DejaVu : public ::testing::TestWithParam<const char*> {};
// The styles are those that ReadDejaVu turns into the path of an installed font.
INSTANTIATE_TEST_SUITE_P(, DejaVu, ::testing::Values("Sans", "Serif", "SansMono"));

TEST_P(DejaVu, HintingSucceedsAndStaysCloseToTheDesign) {
  const Bytes bytes = ReadDejaVu(GetParam());
  Hinting font(bytes);
  for (const Fixed16_16 size : {12_fx, 100_fx}) {
    ASSERT_EQ(font.SetSize(size), TTError::None);
    int failed = 0, moved = 0, distorted = 0;
    for (uint16_t glyph = 0; glyph < font.GlyphCount(); ++glyph) {
      ASSERT_EQ(font.Load(glyph, false), TTError::None) << glyph;
      const std::span<const TTPoint> points = font.element.current.first(font.element.PointCount());
      // A copy, because the hinted Load below writes over the same points that the span refers to.
      const std::vector design(points.begin(), points.end());
      // A failing glyph program is tolerated up to the limit below, and such a glyph counts as
      // neither moved nor distorted.
      if (Failed(font.Load(glyph, true))) {
        ++failed;
        continue;
      }
      F26Dot6 furthest = 0;
      for (size_t i = 0; i < points.size(); ++i) {
        furthest =
            std::max({furthest, std::abs(points[i].x - design[i].x), std::abs(points[i].y - design[i].y)});
      }
      moved += furthest > 0;
      distorted += furthest > 3 * kPixel;
    }
    // For a font of 6000 glyphs: fewer than 30 may fail, more than 1200 must move and fewer than
    // 60 may move a point by over 3 pixels. The lower bound keeps hinting that does nothing from
    // passing.
    EXPECT_LT(failed, font.GlyphCount() / 200);
    EXPECT_GT(moved, font.GlyphCount() / 5);
    EXPECT_LT(distorted, font.GlyphCount() / 100);
  }
}

TEST_P(DejaVu, NoInkedGlyphIsBlank) {
  const Bytes bytes = ReadDejaVu(GetParam());
  Hinting design(bytes);
  ASSERT_EQ(design.SetSize(12_fx), TTError::None);
  test::TestContext ctx;
  const SharedRef<Font> font = LoadFont(ctx, bytes);
  for (uint16_t glyph = 0; glyph < design.GlyphCount(); ++glyph) {
    ASSERT_EQ(design.Load(glyph, false), TTError::None);
    // Fewer than three points cannot enclose an area, so such a glyph may be blank.
    if (design.element.PointCount() < 3) continue;
    const SharedRef<BitmapCache> cache = font->GetBitmapCache(Matrix::Scale(12_fx, -12_fx));
    const std::span<const uint8_t> coverage = cache->GetGlyph(glyph, *font, {}, {}).Coverage();
    EXPECT_GT(std::accumulate(coverage.begin(), coverage.end(), 0), 0) << glyph;
  }
}

TEST(RealFonts, FibersThatShareAFontEachGetTheirOwnSize) {
  class YieldingStore final : public data_io::DataStore {
   public:
    YieldingStore(AppContext& ctx, const Bytes& bytes) : DataStore(ctx), whole_(StoreOver(ctx, bytes)) {}
    data_io::BlockHandle GetBlock(int64_t offset) override {
      // Gives the other fiber a turn at each block read, so that the two interleave while loading
      // the glyph. Blocks cut to 64 bytes make such reads frequent.
      YieldIfAllowed(Context());
      return data_io::SliceBlock(Context(), whole_->GetBlock(offset), 0, 64);
    }
    int64_t Length() override { return whole_->Length(); }
    size_t MemorySize() const override { return sizeof(*this); }

   private:
    data_io::StoreRef whole_;
  };
  constexpr uint32_t kComposite = 171;
  const Matrix sizes[] = {Matrix::Scale(0.005_fx, -0.005_fx), Matrix::Scale(0.02_fx, -0.02_fx)};
  const Bytes bytes = ReadDejaVu("Sans");
  test::TestContext ctx;
  parsers::TrueType font(ctx, New<YieldingStore>(ctx, bytes));

  std::string outlines[2];
  const auto start = [&](int i) {
    // The index is captured by value because the fiber may run after start has returned, when its
    // parameter is gone.
    return test::StartFiber(ctx, [&, i] { outlines[i] = DescribeOutline(ctx, font, kComposite, sizes[i]); });
  };
  const ThreadHandle first = start(0), second = start(1);
  test::PumpUntilIdle(ctx);
  // The expected outlines come from a new font for each size, read without yielding, so no state
  // of the other size can be in them.
  for (const int i : {0, 1})
    EXPECT_EQ(outlines[i], DescribeOutline(ctx, *LoadFont(ctx, bytes), kComposite, sizes[i]));
}

TEST(RealFonts, SurviveRunningOutOfMemoryAnywhere) {
  for (const auto& [name, units_per_em] :
       {std::pair{"truetype", 2048}, {"name_keyed", 1000}, {"cid_keyed", 1000}}) {
    const Reference reference(name);
    test::TestContext ctx;
    // The body loads the font anew on each run, so nothing stays cached from an earlier one.
    // LoadFont passes on a failed allocation instead of returning null, so font can be used
    // without a check.
    test::SweepAllocations(ctx, [&] {
      const TransientHeap::Frame frame(ctx.Arena());
      const SharedRef<Font> font = LoadFont(ctx, reference.font);
      font->GetBuiltInEncoding();
      font->MapCodeToGlyph(EncodingKind::WinAnsi, false);
      // Uses one small and one large size, each with its own bitmap cache.
      for (const Fixed16_16 size : {12_fx, 300_fx}) {
        font->GetBitmapCache(Matrix::Scale(size, -size))
            ->GetGlyph(reference.glyphs[150].key, *font, {0, -50, 50, 0}, {});
      }
    });
  }
}

}  // namespace
}  // namespace qv::fonts
