// The plain values of the window system: text, identifiers, points, sizes and rectangles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {

/// Text of the user interface, and paths, in UTF-16.
using CString = std::u16string;
using CStringView = std::u16string_view;

/// Names a command, a control or a resource.
using Id = uint32_t;

struct CPoint {
  int x = 0;
  int y = 0;
};

struct CSize {
  int cx = 0;
  int cy = 0;

  friend bool operator==(CSize, CSize) = default;
};

/// A rectangle of pixels; `right` and `bottom` lie outside it.
struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static constexpr CRect At(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return {Width(), Height()}; }
  constexpr bool Contains(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  /// Grown on every side, or shrunk by negative amounts.
  constexpr CRect Inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
};

}  // namespace platform::ui
