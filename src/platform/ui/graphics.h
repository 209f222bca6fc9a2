// What a window paints with: colours, fonts, pictures and the device context.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/types.h"

namespace platform::ui {

struct Picture;
struct PaintTarget;

/// A colour, 0xRRGGBB.
using COLORREF = uint32_t;

struct LOGFONT {
  int height = 0;  ///< In pixels: of the characters when negative, of the line when positive.
  CString face;    ///< Empty for the system's own.
};

struct TEXTMETRIC {
  int height = 0;
  int ascent = 0;
};

/// Pixels in someone else's memory, three bytes each: blue, green, red.
struct DIB {
  const uint8_t* bits = nullptr;
  CSize size;
  int stride = 0;
  bool bottom_up = false;
};

/// A picture from the resources. Copies share the pixels.
class CBitmap {
 public:
  CBitmap() : CBitmap(0) {}
  /// An unknown `id` gives an empty picture, which draws nothing.
  explicit CBitmap(Id id);

  /// The nominal size. The pixels may be finer, so that the picture stays sharp when it is enlarged.
  CSize GetSize() const { return m_size; }
  const Picture& GetPicture() const { return *m_picture; }

 private:
  CSize m_size;
  std::shared_ptr<const Picture> m_picture;
};

/// Images of one size, side by side in a bitmap in which one colour stands for "transparent".
struct CImageList {
  CBitmap strip;
  CSize image_size;
  COLORREF transparent;
};

/// Draws into the client area of a window that is being painted.
class CDC {
 public:
  explicit CDC(PaintTarget& target) : m_target(target) {}

  void FillSolidRect(const CRect& rect, COLORREF color);
  void StretchBlt(const CRect& destination, const CBitmap& bitmap, const CRect& source);
  void StretchBlt(const CRect& destination, const CBitmap& bitmap);
  /// The picture of something that cannot be used now: grey and faint, in the place where it would stand.
  void StretchBltDisabled(const CRect& destination, const CBitmap& bitmap);
  void SetDIBitsToDevice(CPoint origin, const DIB& dib);

 private:
  PaintTarget& m_target;
};

}  // namespace platform::ui
