/*
 * Draws a page of an in-memory PDF and collects what came of it: pixels, events, painted areas,
 * counts and any error. DrawingTest builds a file and draws it on a fiber through DrawnDocument,
 * whose Draw catches errors around DrawBands. DrawBands renders strip by strip from the top and
 * copies each strip into a Picture, whose rows run from the bottom up. The PrintTo functions serve
 * the messages of failed expectations.
 */
#include "support/drawing.h"

#include <algorithm>

#include "color/built_in_profiles.h"
#include "pdf/document/page_geometry.h"
#include "pdf/document/page_tree.h"
#include "pdf/render/draw_page.h"
#include "pdf/render/type3_renderer.h"

namespace qv::im {

// The unary plus promotes a channel to int, so that it prints as a number and not as a character.
void PrintTo(DeviceColor color, std::ostream* out) {
  *out << "rgb(" << +color.red << ", " << +color.green << ", " << +color.blue << ")";
}

}  // namespace qv::im

namespace qv::test {
namespace {

class EventRecorder final : public pdf::render::DisplayEventListenerBase {
 public:
  explicit EventRecorder(Drawing& drawing) : drawing_(drawing) {}

  void OnEvent(pdf::render::DisplayEvent event) override { drawing_.events.push_back(event); }

 private:
  Drawing& drawing_;
};

void CopyRows(const im::PixelBuffer& band, Picture& picture) {
  for (int32_t y = band.Bounds().y0; y < band.Bounds().y1; ++y) {
    // Turns the rows over: in a picture 100 high, device row 0 becomes picture row 99.
    im::DeviceColor* row = &picture.pixels[static_cast<size_t>(picture.height - 1 - y) * picture.width];
    for (int32_t x = 0; x < picture.width; ++x) row[x] = im::DeviceColor::At(*band.ReadPlanes().color, x, y);
  }
}

}  // namespace

double Picture::Ink(const IntRect& area) const {
  // Clipping makes the unbounded default finite and keeps At within the pixels.
  const IntRect part = IntersectRect(area, {0, 0, width, height});
  double sum = 0;
  for (int32_t y = part.y0; y < part.y1; ++y) {
    for (int32_t x = part.x0; x < part.x1; ++x) {
      const im::DeviceColor color = At(x, y);
      // Pure red counts as a full pixel, since its green is 0; a grey of 128 counts as about 0.5.
      sum += 1 - std::min({color.red, color.green, color.blue}) / 255.0;
    }
  }
  return sum;
}

IntRect Picture::InkBounds() const {
  IntRect bounds;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Boxes are half open: a lone pixel at (3, 4) gives {3, 4, 4, 5}. The empty box at the start
      // must add nothing to the union, or the result would reach to the origin.
      if (At(x, y) != kWhite) bounds = RectUnion(bounds, {x, y, x + 1, y + 1});
    }
  }
  return bounds;
}

int LargestDifference(const Picture& a, const Picture& b) {
  int largest = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const im::DeviceColor p = a.pixels[i], q = b.pixels.at(i);
    largest =
        std::max({largest, std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue)});
  }
  return largest;
}

void PrintTo(const Picture& picture, std::ostream* out) {
  *out << picture.Ink() << " pixels of ink in " << ::testing::PrintToString(picture.InkBounds());
}

// The display list cache takes color_spaces_, which is declared before it and so is constructed
// first and destroyed last.
DrawnDocument::DrawnDocument(AppContext& ctx, std::string_view file)
    : TestDocument(ctx, file),
      color_spaces_(ctx),
      fonts_(ctx, {pdf::render::Type3Renderer()}),
      lists_(ctx, color_spaces_) {}

Drawing DrawnDocument::Draw(int32_t page, const DrawingOptions& options) {
  Drawing drawing;
  // `drawing` is filled in by reference, so what was recorded before an error is kept beside it.
  drawing.error = Try(Context(), [&] { DrawBands(page, options, drawing); });
  return drawing;
}

void DrawnDocument::DrawBands(int32_t page, const DrawingOptions& options, Drawing& drawing) {
  AppContext& ctx = Context();
  const pdf::store::Dictionary dictionary = pdf::document::GetPage(*this, page);
  const pdf::document::PageGeometry geometry = pdf::document::GetPageGeometry(dictionary);
  Matrix matrix = MatrixConcat(geometry.matrix, Matrix::Scale(options.scale, options.scale));
  const IntRect bounds = FixedRectToIntRect(TransformRectBounds(geometry.box, matrix));
  const int32_t height = bounds.y1;
  // Device rows run downwards, so y becomes height - y. The bounds are taken before this flip,
  // while the height is still their upper edge.
  matrix = MatrixConcat(matrix, {.d = -1_fx, .f = Fixed16_16::FromInt(height)});
  drawing.picture = {bounds.x1, height, std::vector(static_cast<size_t>(bounds.x1) * height, kWhite)};

  const SharedRef<pdf::document::PageDisplayList> list = lists_.Lookup(dictionary);
  EventRecorder listener(drawing);
  const auto on_painted = [&](const IntRect& r) {
    // Turns the report back over: at height 100, rows 10 to 30 become 70 to 90. Empty reports
    // become all zeros, so they compare equal wherever they lay.
    drawing.painted.push_back(r.IsEmpty() ? IntRect{} : IntRect{r.x0, height - r.y1, r.x1, height - r.y0});
    if (options.on_mark) options.on_mark(drawing.marks);
  };
  for (int32_t top = 0, bottom; top < height; top = bottom) {
    // Taking the minimum before adding keeps a band height of INT32_MAX from overflowing. A height
    // of 100 in bands of 30 ends with a band of 10. The band height must be positive, or `top`
    // would never advance.
    bottom = top + std::min(options.band_height, height - top);
    // Opened anew for each band and declared before the buffers, so it closes after them and one
    // band's memory is not held through the next.
    const TransientHeap::Frame frame(ctx.Arena());
    im::PixelBuffer band(ctx, ctx.Arena(), {0, top, bounds.x1, bottom}, im::kPageLayout);
    im::TransparencyGroup group(ctx, ctx.Arena(), band.Bounds(), band, im::PageBackdrop());
    // Each band starts again from options.plays, so the figure that remains is the last band's and
    // not a sum.
    pdf::render::NestedWork nested{.work = options.plays};
    const Finally report_the_work([&] { drawing.plays = nested.work; });
    // Runs even when DrawPage raises, so a failed drawing still shows its partial band. Declared
    // after `band`, it runs while the pixels still exist.
    const Finally keep_what_was_drawn([&] { CopyRows(band, drawing.picture); });
    DrawPage(*list,
             pdf::render::RenderTarget{.group = group,
                                       .device_matrix = WideMatrix::From(matrix),
                                       .caches = {fonts_, color_spaces_},
                                       .listener = listener,
                                       .mark_count = drawing.marks,
                                       .greeking_size = options.greeking_size,
                                       .nested = &nested},
             on_painted);
  }
}

DrawingTest::DrawingTest() { ctx.Host().display_profile = color::DesktopDisplayProfile(); }

std::string DrawingTest::File(std::string_view content, std::string_view resources) const {
  // Works on a copy, so the page does not stay in the fixture and the next call again yields a
  // file with just its own.
  PdfBuilder file = pdf;
  file.AddPage(content, resources, "/MediaBox [0 0 100 100]");
  return file.Build();
}

Drawing DrawingTest::Draw(std::string_view content, std::string_view resources,
                          const DrawingOptions& options) {
  DrawnDocument document(ctx, File(content, resources));
  Drawing drawing;
  // Errors of drawing end up in drawing.error; this expectation catches only what escapes Draw.
  EXPECT_EQ(RunOnFiber(ctx, [&] { drawing = document.Draw(0, options); }), std::nullopt);
  return drawing;
}

Picture DrawingTest::Paint(std::string_view content, std::string_view resources,
                           const DrawingOptions& options) {
  const Drawing drawing = Draw(content, resources, options);
  EXPECT_EQ(drawing.error, std::nullopt) << content;
  return drawing.picture;
}

size_t DrawingTest::SweepDrawing(const std::string& file, const DrawingOptions& options) {
  const Picture expected = DrawnDocument(ctx, file).Draw(0, options).picture;
  return SweepAllocations(ctx, [&] {
    // Opened afresh in each run, so no cache filled by an earlier run hides an allocation.
    DrawnDocument document(ctx, file);
    std::optional<ErrorRecord> error;
    {
      const Drawing drawing = document.Draw(0, options);
      error = drawing.error;
      // An allocation that fails within an image leaves the image out, and the rest is drawn.
      const bool image_left_out = std::ranges::count(drawing.events, pdf::render::kFailedImageEvent) > 0;
      EXPECT_TRUE(error || image_left_out || drawing.picture == expected);
    }
    // Draw has caught the error, so it is raised again for the sweep to see that this run failed.
    if (error) ThrowError(ctx, *error);
  });
}

}  // namespace qv::test
