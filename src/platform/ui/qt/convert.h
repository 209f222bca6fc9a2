// Between the layer's types and Qt's.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "platform/ui/types.h"

class QPainter;

namespace platform::ui {

struct Picture {
  std::vector<QImage> renditions;  ///< From coarse to fine.
};

struct PaintTarget {
  QPainter& painter;
};

inline QString ToQt(CStringView text) { return QStringView(text.data(), qsizetype(text.size())).toString(); }
inline QRect ToQt(const CRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }
inline CRect FromQt(const QRect& rect) { return CRect::At(rect.x(), rect.y(), rect.width(), rect.height()); }

}  // namespace platform::ui
