/*
 * Decodes pictures from the resources and paints them, plain rectangles and raw pixels through the
 * target's QPainter. A bitmap decodes all its renditions when it is constructed, and each drawing
 * picks one of them by how much the picture is enlarged on the device. Source rectangles are in
 * nominal units, so callers need not know which rendition is used.
 */
#include "platform/ui/graphics.h"

#include <QPainter>
#include <algorithm>

#include "platform/ui/qt/convert.h"
#include "platform/ui/resources.h"

namespace platform::ui {

CBitmap::CBitmap(Id id) {
  auto picture = std::make_shared<Picture>();
  if (const BitmapResource* resource = FindBitmap(id)) {
    m_size = resource->size;
    for (std::span<const uint8_t> png : resource->renditions) {
      picture->renditions.push_back(QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG"));
    }
  }
  // Set even for an unknown id, because `GetPicture` dereferences it unconditionally.
  m_picture = std::move(picture);
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
  // QColor takes a plain 0xRRGGBB value as opaque.
  m_target.painter.fillRect(ToQt(rect), QColor(color));
}

namespace {

/// Draws the part `source` of a picture whose nominal size is `size` from the rendition that is fine enough.
void DrawPicture(QPainter& painter, const CRect& destination, const std::vector<QImage>& renditions,
                 CSize size, const CRect& source) {
  if (renditions.empty()) return;
  const qreal magnification = painter.device()->devicePixelRatio() * destination.Height() / source.Height();
  const auto density = [&](const QImage& image) { return qreal(image.height()) / size.cy; };
  // Takes the first rendition with enough pixels, or the finest, since the search stops before the
  // last. A source 16 high drawn 24 high at a device ratio of 2 needs a density of 3: for a
  // nominal height of 16, an image 48 high.
  const QImage& image = *std::find_if(renditions.begin(), renditions.end() - 1,
                                      [&](const QImage& each) { return density(each) >= magnification; });
  const qreal k = density(image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(ToQt(destination), image,
                    QRectF(source.left * k, source.top * k, source.Width() * k, source.Height() * k));
}

}  // namespace

void CDC::StretchBlt(const CRect& destination, const CBitmap& bitmap, const CRect& source) {
  DrawPicture(m_target.painter, destination, bitmap.GetPicture().renditions, bitmap.GetSize(), source);
}

void CDC::StretchBlt(const CRect& destination, const CBitmap& bitmap) {
  StretchBlt(destination, bitmap, {0, 0, bitmap.GetSize().cx, bitmap.GetSize().cy});
}

void CDC::StretchBltDisabled(const CRect& destination, const CBitmap& bitmap) {
  // A third of the picture's strength over what lies below, in its own grey, as a disabled button reads.
  constexpr qreal kOpacity = 0.35;
  std::vector<QImage> grey;
  for (const QImage& image : bitmap.GetPicture().renditions) {
    // In this format the colours are not multiplied by alpha, so the grey level is right for
    // translucent pixels too. Alpha is kept, so the picture's outline stays.
    QImage each = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < each.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(each.scanLine(y));
      for (int x = 0; x < each.width(); ++x) {
        const int level = qGray(row[x]);
        row[x] = qRgba(level, level, level, qAlpha(row[x]));
      }
    }
    grey.push_back(std::move(each));
  }
  QPainter& painter = m_target.painter;
  painter.save();
  painter.setOpacity(kOpacity);
  const CSize size = bitmap.GetSize();
  DrawPicture(painter, destination, grey, size, {0, 0, size.cx, size.cy});
  painter.restore();
}

void CDC::SetDIBitsToDevice(CPoint origin, const DIB& dib) {
  // Wraps the caller's pixels without copying them; they need to last only until this call
  // returns. The stride allows for padded rows.
  const QImage image(dib.bits, dib.size.cx, dib.size.cy, dib.stride, QImage::Format_BGR888);
  // A dense display enlarges the pixels, often by a fraction, which would make stems of uneven width.
  m_target.painter.setRenderHint(QPainter::SmoothPixmapTransform);
  m_target.painter.drawImage(origin.x, origin.y, dib.bottom_up ? image.mirrored() : image);
}

}  // namespace platform::ui
