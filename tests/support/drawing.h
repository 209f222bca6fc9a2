#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "im/device_color.h"
#include "pdf/document/display_lists/dl_representation_cache.h"
#include "pdf/render/display_events.h"
#include "pdf/render/font_and_color_caches.h"
#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::im {
void PrintTo(DeviceColor color, std::ostream* out);
}

namespace qv::test {

inline constexpr im::DeviceColor kBlack{0, 0, 0};
inline constexpr im::DeviceColor kRed{255, 0, 0};
inline constexpr im::DeviceColor kGreen{0, 255, 0};
inline constexpr im::DeviceColor kBlue{0, 0, 255};
using im::kWhite;

/// The pixels of a page. Like the page's own, its coordinates start at the bottom left.
struct Picture {
  im::DeviceColor At(int32_t x, int32_t y) const { return pixels.at(static_cast<size_t>(y) * width + x); }

  /// How many pixels' worth of black there is. Of a colour, the darkest channel counts.
  double Ink(const IntRect& area = kUnboundedRect) const;

  /// The box around the pixels that are not white; all zeros for none.
  IntRect InkBounds() const;

  bool operator==(const Picture&) const = default;

  int32_t width = 0;
  int32_t height = 0;
  std::vector<im::DeviceColor> pixels;
};

/// The most by which a channel differs between two pictures of one size.
int LargestDifference(const Picture& a, const Picture& b);

void PrintTo(const Picture& picture, std::ostream* out);

struct DrawingOptions {
  Fixed16_16 scale = 1_fx;
  Fixed16_16 greeking_size = 0_fx;
  int32_t band_height = INT32_MAX;  ///< The page is drawn that many rows at a time.
  /// Is told the count after each mark, and may raise.
  std::function<void(int32_t marks)> on_mark = nullptr;
  /// The work of forms and glyph procedures played before each band, as by a drawing that it is part of.
  int64_t plays = 0;
};

/// All that came of drawing a page.
struct Drawing {
  Picture picture;
  std::optional<ErrorRecord> error;
  std::vector<pdf::render::DisplayEvent> events;
  std::vector<IntRect> painted;  ///< Each report, in the picture's coordinates.
  int32_t marks = 0;
  int64_t plays = 0;  ///< The work of forms and glyph procedures, after the last band.
};

/// A file in memory with the caches that a viewer keeps, so that a second drawing replays the first's list.
class DrawnDocument : public TestDocument {
 public:
  DrawnDocument(AppContext& ctx, std::string_view file);

  /// Draws a page, counted from 0, on white. Raises nothing but an abort.
  Drawing Draw(int32_t page = 0, const DrawingOptions& options = {});

 private:
  void DrawBands(int32_t page, const DrawingOptions& options, Drawing& drawing);

  pdf::pdfcolor::ColorSpaceContext color_spaces_;
  pdf::text::PDFFontCache fonts_;
  pdf::document::DLRepresentationCache<pdf::document::PageDisplayList> lists_;
};

/// For tests that go from content to pixels, on a display that shows DeviceRGB and DeviceGray as they are.
class DrawingTest : public ::testing::Test {
 protected:
  DrawingTest();

  /// A file of the objects in `pdf` and one page of 100 by 100 points.
  std::string File(std::string_view content, std::string_view resources = "") const;

  /// Draws that file's page on a fiber.
  Drawing Draw(std::string_view content, std::string_view resources = "", const DrawingOptions& options = {});

  /// The same, for a page that must draw without an error.
  Picture Paint(std::string_view content, std::string_view resources = "",
                const DrawingOptions& options = {});

  /// `SweepAllocations` over opening and drawing a file. A drawing that ends well must also be right.
  size_t SweepDrawing(const std::string& file, const DrawingOptions& options = {});

  TestContext ctx;
  PdfBuilder pdf;
};

}  // namespace qv::test
