/*
 * Test support for the PDF viewer: it builds documents of bare pages, opens them in a fake window
 * and keeps each blitted surface as a Screen whose pixels can be counted or compared. Tests add
 * pages before Show(), then read the result through Settled(). FreshScreen() draws the same view
 * through a second context, for comparison with the screen reached step by step.
 */
#include "pdf/viewer/viewer_testing.h"

#include "color/built_in_profiles.h"

namespace qv::pdf::viewer {

void PrintTo(const BigPoint& point, std::ostream* out) { *out << '(' << point.x << ", " << point.y << ')'; }

void PrintTo(const BigRect& rect, std::ostream* out) {
  PrintTo(rect.Origin(), out);
  PrintTo(rect.FarCorner(), &(*out << " to "));
}

void PrintTo(const Screen& screen, std::ostream* out) {
  *out << "a screen of " << screen.size.width << " by " << screen.size.height;
}

std::string MediaBox(int width, int height) {
  return "/MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) + "] ";
}

Screen::Screen(const OffscreenSurface& surface) : size(surface.Size()) {
  // Rows are packed without gaps, which the offset arithmetic in At() relies on.
  for (int32_t y = 0; y < size.height; ++y)
    bytes.insert(bytes.end(), surface.Row(y).begin(), surface.Row(y).end());
}

DeviceColor Screen::At(IntPoint point) const {
  const size_t at = (static_cast<size_t>(point.y) * size.width + point.x) * OffscreenSurface::kBytesPerPixel;
  // Bytes are stored blue, green, red; at() throws beyond the buffer.
  return {bytes.at(at + 2), bytes.at(at + 1), bytes.at(at)};
}

size_t Screen::Count(DeviceColor color) const {
  size_t count = 0;
  // At() doesn't check x against the width, so y can stay 0: on a screen 10 wide, {25, 0} reads
  // pixel (5, 2).
  for (int32_t i = 0; i < size.width * size.height; ++i) count += At({i, 0}) == color;
  return count;
}

// Returns a half-open bounding box: differences at (2, 3) and (5, 4) give {2, 3, 6, 5}. Both
// screens must have the same size.
IntRect Screen::Difference(const Screen& other) const {
  IntRect box;
  if (*this == other) return box;
  for (int32_t y = 0; y < size.height; ++y) {
    for (int32_t x = 0; x < size.width; ++x) {
      if (At({x, y}) != other.At({x, y})) box = RectUnion(box, {x, y, x + 1, y + 1});
    }
  }
  return box;
}

WindowHost::~WindowHost() {
  Close();
  EXPECT_FALSE(wait_cursor);
}

void WindowHost::BlitSurface(const OffscreenSurface& surface) {
  screen = Screen(surface);
  ++blits;
  // Runs last, so the callback sees the new screen and count.
  if (on_blit) on_blit();
}

// Calls must alternate: setting the state already held fails the test.
void WindowHost::SetWaitCursor(bool show) { EXPECT_NE(std::exchange(wait_cursor, show), show); }

void WindowHost::OpenRemoteDocument(const store::Object& file, const Destination& destination) {
  if (on_remote) on_remote(file, destination);
}

ViewerTest::ViewerTest() { ctx.Host().display_profile = color::DesktopDisplayProfile(); }

void ViewerTest::AddPages(int count, int width, int height) {
  for (int i = 0; i < count; ++i) pdf.AddBarePage(MediaBox(width, height));
}

void ViewerTest::Show(ViewSize size) {
  // A clock that races to show a drawing in stages would run the opening out of time.
  const ScopedValue stopped(ctx.Host().clock_step, std::chrono::nanoseconds(0));
  ASSERT_EQ(host.Open(test::MakeMemoryFile(ctx, pdf.Build())), std::nullopt);
  host.ShowView(size);
}

void ViewerTest::ShowSmallPage() {
  Show({114, 114});
  Go().SetZoom(ZoomMode::Explicit, 1_fx);
}

// The reference is to the live screen, which the next blit replaces; copy it to compare before and
// after.
const Screen& ViewerTest::Settled() {
  host.Settle();
  EXPECT_FALSE(host.wait_cursor);
  return host.screen;
}

void ViewerTest::RunRounds(int count) {
  for (int i = 0; i < count; ++i) ctx.Scheduler().Pump({});
}

Screen ViewerTest::FreshScreen() {
  WindowHost window(ctx);
  const Destination nowhere(ctx);
  // Declared after window and nowhere, so it is destroyed before them.
  PageViewContext fresh(ctx, host.Document(), window, {}, {}, &nowhere);
  fresh.Links().ShowFrames(View().Links().ShowsFrames());
  fresh.ChangeLayout([&](LayoutSettings& settings) {
    settings = Layout().Settings();
    settings.zoom_mode = ZoomMode::Explicit;
    settings.position = {.offset = Layout().ViewRect().Origin()};
  });
  host.Settle();
  return window.screen;
}

// Subtracts the view's origin: layout point (120, 300) under origin (100, 250) gives (20, 50).
BigPoint ViewerTest::InWindow(int32_t page, Fixed16_16 x, Fixed16_16 y) {
  return Layout().PageRect(page).ToLayout(FixedPoint{x, y}) - Layout().ViewRect().Origin();
}

}  // namespace qv::pdf::viewer
