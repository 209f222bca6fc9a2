/*
 * Paints a compressed palette picture, scaled to fit and centred, and closes itself by a timer.
 * Each paint inflates the header and pixels, expands them into colour planes, resamples these into
 * a padded row buffer and hands that to the device context. If any of this fails, the plain
 * background remains and the dialog still ends on time.
 */
#include "app/dialogs/splash_dialog.h"

#include <zlib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "im/image_sampler.h"
#include "platform/ui/device.h"

namespace qv::app {
namespace {

constexpr Id kCloseTimer = 1;
/// The picture's own background, continued to the edges of the screen.
constexpr ui::COLORREF kBackground = 0x1B3040;

constexpr int kWidth = 191;
constexpr int kHeight = 220;
constexpr int kChannels = 3;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPaletteEntrySize = 4;
// The palette of 256 entries follows the header directly: 40 + 256 * 4 = 1064 bytes.
constexpr size_t kHeaderSize = kInfoHeaderSize + 256 * kPaletteEntrySize;

// Rows of a Windows bitmap fill whole groups of four bytes: 191 becomes 192, and 573 becomes 576.
constexpr int PaddedRowSize(int bytes) { return (bytes + 3) / 4 * 4; }

/// Empty unless the stream holds exactly `size` bytes.
std::vector<uint8_t> Inflate(std::span<const uint8_t> stream, size_t size) {
  std::vector<uint8_t> bytes(size);
  // Goes in as the room available and comes out as the bytes written. A stream that is too long
  // makes the call fail, but a short one still returns Z_OK, hence the second comparison.
  uLongf inflated = size;
  if (uncompress(bytes.data(), &inflated, stream.data(), stream.size()) != Z_OK || inflated != size)
    return {};
  return bytes;
}

/// Fills planes of blue, green and red, keeping the order of the rows.
void ExpandPalette(std::span<const uint8_t> header, std::span<const uint8_t> pixels,
                   const im::PlaneDescriptor& planes) {
  for (int channel = 0; channel < kChannels; ++channel) {
    const im::PlaneDescriptor plane = planes.Channel(channel);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // The palette stores blue, green and red in that order. Index 5 and channel 2 read byte 40
        // + 20 + 2 = 62; even index 255 stays within the 1064 bytes.
        const uint8_t index = pixels[y * PaddedRowSize(kWidth) + x];
        *plane.At(x, y) = header[kInfoHeaderSize + index * kPaletteEntrySize + channel];
      }
    }
  }
}

void Resample(AppContext& ctx, const im::PixelBuffer& picture, float scale, CSize size,
              std::span<uint8_t> rows) {
  const Fixed16_16 factor = Fixed16_16::FromDouble(scale);
  const IntRect output{0, 0, size.cx, size.cy};
  im::base_image_sampler& sampler = im::MakeVanilaImageSampler(
      ctx, ctx.Arena(), {Matrix::Scale(factor, factor), picture, picture.Bounds(), output, output});
  for (int y = 0; y < size.cy; ++y) {
    // Fills the sampler's output for row y, so it must precede the reads below.
    sampler.SampleSpan({y, 0, size.cx});
    uint8_t* out = &rows[y * PaddedRowSize(size.cx * kChannels)];
    for (int x = 0; x < size.cx; ++x) {
      for (int channel = 0; channel < kChannels; ++channel)
        *out++ = *sampler.Output().Channel(channel).At(x, y);
    }
  }
}

void DrawPicture(AppContext& ctx, ui::CDC& dc, const CRect& area) {
  const std::vector<uint8_t> header = Inflate(SplashHeader(), kHeaderSize);
  const std::vector<uint8_t> pixels = Inflate(SplashPixels(), PaddedRowSize(kWidth) * kHeight);
  if (header.empty() || pixels.empty()) return;

  // In single precision, the side that limits the scale comes out whole and not a pixel short.
  const float scale =
      std::min(static_cast<float>(area.Width()) / kWidth, static_cast<float>(area.Height()) / kHeight);
  // An area of 240 by 320 is limited by its width: the scale is about 1.257 and the picture
  // becomes 240 by 276, with 22 rows of background above it.
  const CSize size{static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale)};
  const int stride = PaddedRowSize(size.cx * kChannels);
  // Allocated outside the arena, because the rows are drawn after the frame below has released its
  // memory.
  std::vector<uint8_t> rows(stride * size.cy);

  const std::optional<ErrorRecord> error = Try(ctx, [&] {
    // Declared before the picture, so that the picture is destroyed before its arena memory is
    // released.
    const TransientHeap::Frame frame(ctx.Arena());
    const im::PixelBuffer picture(ctx, ctx.Arena(), {0, 0, kWidth, kHeight},
                                  im::ImageLayout(kChannels, true));
    ExpandPalette(header, pixels, picture.Raster());
    Resample(ctx, picture, scale, size, rows);
  });
  if (error) return;
  // The rows kept their stored order throughout, so the first one in the buffer is the bottom of
  // the picture.
  dc.SetDIBitsToDevice({area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2},
                       {.bits = rows.data(), .size = size, .stride = stride, .bottom_up = true});
}

}  // namespace

CSplashDlg::CSplashDlg(AppContext& ctx, CTessikFrame& owner, std::chrono::milliseconds delay, int top_margin,
                       int bottom_margin)
    : CTessikDialog(dialog::kSplash, owner),
      m_ctx(ctx),
      m_delay(delay),
      m_topMargin(top_margin),
      m_bottomMargin(bottom_margin) {}

void CSplashDlg::OnInitDialog() {
  SetPlacement(Placement::FullScreen);
  ui::BringToForeground();
}

void CSplashDlg::OnPaint(ui::CDC& dc) {
  const CRect client = GetClientRect();
  dc.FillSolidRect(client, kBackground);
  DrawPicture(m_ctx, dc,
              {client.left, client.top + m_topMargin, client.right, client.bottom - m_bottomMargin});
  // Only the first paint starts the timer; restarting it on later ones would prolong the splash.
  if (std::exchange(m_firstPaint, false)) SetTimer(kCloseTimer, m_delay);
}

void CSplashDlg::OnTimer(Id timer) {
  // A window timer repeats until it is killed.
  KillTimer(timer);
  EndDialog(ui::IDOK);
}

}  // namespace qv::app
