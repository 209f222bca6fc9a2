#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "headless/headless_host.h"
#include "support/drawing.h"

namespace qv::pdf::viewer {

using im::DeviceColor;
using test::PdfBuilder;
using test::PdfRef;

using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kRed;
inline constexpr DeviceColor kGrey{127, 127, 127};
using im::kWhite;

inline constexpr std::string_view kHelvetica = "/Font << /F << /Subtype /Type1 /BaseFont /Helvetica >> >>";

void PrintTo(const BigPoint& point, std::ostream* out);
void PrintTo(const BigRect& rect, std::ostream* out);

std::string MediaBox(int width, int height);

/// A copy of a surface's pixels.
struct Screen {
  Screen() = default;
  explicit Screen(const OffscreenSurface& surface);

  DeviceColor At(IntPoint point) const;
  size_t Count(DeviceColor color) const;

  /// The box around the pixels that differ from those of a screen of the same size.
  IntRect Difference(const Screen& other) const;

  bool operator==(const Screen&) const = default;

  ViewSize size;
  std::vector<uint8_t> bytes;
};

void PrintTo(const Screen& screen, std::ostream* out);

/// Keeps what a window would show.
class WindowHost : public headless::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  ~WindowHost() override;

  Screen screen;
  int blits = 0;
  bool wait_cursor = false;
  std::function<void()> on_blit;
  std::function<void(const store::Object&, const Destination&)> on_remote;

 protected:
  void BlitSurface(const OffscreenSurface& surface) override;
  void SetWaitCursor(bool show) override;
  void OpenRemoteDocument(const store::Object& file, const Destination& destination) override;
};

/// Build the document in `pdf`, then `Show` it.
class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest();

  /// Adds pages without content.
  void AddPages(int count, int width = 612, int height = 792);

  /// Opens the document and makes a view of it, which has drawn nothing yet.
  void Show(ViewSize size = {240, 320});

  /// The same at one pixel to the point, in a view that just holds a page of 100 by 100 and its margins.
  void ShowSmallPage();

  /// The pixel of such a page that has its lower left corner at a point, and its colour once the view has
  /// settled.
  static IntPoint PixelOf(int32_t x, int32_t y) {
    return {x + GridAxis::kMargin, 99 - y + GridAxis::kMargin};
  }
  DeviceColor ColorAt(int32_t x, int32_t y) { return Settled().At(PixelOf(x, y)); }

  const Screen& Settled();

  /// Gives every fiber that many turns.
  void RunRounds(int count);

  /// What a new view in the same state comes to show.
  Screen FreshScreen();

  PageViewContext& View() { return host.View(); }
  Navigator& Go() { return View().Navigation(); }
  const PageLayout& Layout() { return View().UpdateLayout(); }

  /// Where a point of a page lies in the window.
  BigPoint InWindow(int32_t page, Fixed16_16 x, Fixed16_16 y);

  test::TestContext ctx;
  PdfBuilder pdf;
  WindowHost host{ctx};
};

}  // namespace qv::pdf::viewer
