/*
 * Gives the program the phone's look at one of two screen scales. `Install` sets a Fusion-based
 * style, the font, the palette and a style sheet for the whole application, so the `QApplication`
 * must exist. The sheet covers what it can describe by itself, and `PhoneStyle` draws ticks,
 * chevrons, branches and menu rows as vectors. The size functions return pixels of the actual
 * screen, while the sheet's `u` lengths and the points of signs are in small-screen pixels and are
 * multiplied by `GetScreenScale`.
 */
#include "platform/ui/qt/theme.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleOption>

#include "platform/ui/device.h"
#include "platform/ui/qt/convert.h"

namespace platform::ui::qt::theme {
namespace {

/// `@name` is a colour or a size of the theme; `3u` is three pixels of the small screen.
constexpr char kStyleSheet[] = R"(
  #titleBar, #softKeyBar { background: @bar; }
  #title, #titleOk, #softKey { color: white; font-weight: 500; }
  #titleOk, #softKey { background: transparent; border: none; border-radius: 0; padding: 0; }
  #titleOk { background: @accent; }
  #softKey:hover { background: rgba(255, 255, 255, 20); }
  #softKey:pressed { background: @accent; }

  QPushButton { color: @accent; background: white; border: 1u solid @outline; border-radius: 4u;
                padding: 4u 6u; font-weight: 500; outline: none; }
  QPushButton:hover, QPushButton:pressed { background: @selection; }
  QPushButton:focus { border-color: @accent; }
  #softKey:disabled { background: transparent; }

  QLineEdit { background: white; border: 1u solid @outline; border-radius: 3u; padding: 0 3u; }
  QLineEdit, QPlainTextEdit { selection-background-color: @accent; selection-color: white; }
  QLineEdit { lineedit-password-character: 8226; }
  QLineEdit:focus { border-color: @accent; }
  QLineEdit:read-only { background: @panel; border-color: @panel; }
  QLineEdit#compact { border-width: 1px; padding: 0; }
  QPlainTextEdit { background: white; border: none; }

  QTreeView { background: white; border: 1px solid white; outline: none; show-decoration-selected: 0; }
  QTreeView#list { border-color: @outline; }
  QTreeView::item { border: none; padding: 2u 0; }
  QTreeView#list::item { padding: 4u 2u; }
  QTreeView::item:selected { background: @selection; color: @text; }
  QHeaderView { background: @panel; }
  QHeaderView::section { background: @panel; color: @muted; border: none; padding: 3u 3u; }

  QScrollBar { background: white; border: none; }
  QScrollBar:vertical { width: @scroll; }
  QScrollBar:horizontal { height: @scroll; }
  QScrollBar::handle { background: @outline; border-radius: 2u; margin: 1u; }
  QScrollBar::handle:vertical { min-height: 16u; }
  QScrollBar::handle:horizontal { min-width: 16u; }
  QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
  QScrollBar::add-page, QScrollBar::sub-page, #canvasScrollBar { background: transparent; }
  #canvasScrollBar::handle:disabled { background: transparent; }
  QAbstractScrollArea::corner { background: white; border: none; }

  QSlider::groove { height: 2u; background: @outline; border-radius: 1u; }
  QSlider::sub-page { background: @accent; border-radius: 1u; }
  QSlider::handle { width: 12u; margin: -5u 0; border-radius: 6u; background: @accent; }

  #messageBox { background: rgba(16, 28, 38, 130); }
  #card { background: white; border-radius: 6u; }
  #caption { font-weight: 500; }
)";

// Large values are picked singly and need not be twice the small ones, as `u` lengths are.
int Pick(int small_screen, int large_screen) { return GetScreenScale() == 1 ? small_screen : large_screen; }

QString ExpandStyleSheet() {
  QString sheet = kStyleSheet;
  const std::pair<const char*, COLORREF> colors[] = {
      {"@bar", kBar},         {"@accent", kAccent},   {"@selection", kSelection}, {"@text", kText},
      {"@muted", kMutedText}, {"@outline", kOutline}, {"@panel", kPanel}};
  // This is plain text replacement: no name may be the beginning of another, or the shorter one
  // would eat into the longer.
  for (const auto& [name, color] : colors) sheet.replace(name, QColor(color).name());
  // Already in real pixels, so it is written as `px` and the unit step below leaves it alone.
  sheet.replace("@scroll", QString("%1px").arg(ScrollBarThickness()));

  const QRegularExpression units(R"((\d+)u\b)");
  // Each replacement shifts the text after it, so the search starts afresh. At scale 2, `4u 6u`
  // becomes `8px 12px` and `-5u` becomes `-10px`, the sign being outside the match. A finished
  // length ends in `px` and cannot match again, which ends the loop; lengths written as `1px` stay
  // one pixel at both scales.
  for (auto match = units.match(sheet); match.hasMatch(); match = units.match(sheet)) {
    const int pixels = match.captured(1).toInt() * GetScreenScale();
    sheet.replace(match.capturedStart(), match.capturedLength(), QString("%1px").arg(pixels));
  }
  return sheet;
}

/// Strokes a small sign around `center`. Its points are in pixels of the small screen.
void DrawSign(QPainter& painter, QPointF center, const QPolygonF& points, const QColor& color) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(center);
  // Follows the shift, so that the points grow around `center`. The pen grows with them: 1.4 is
  // 2.8 pixels at scale 2.
  painter.scale(GetScreenScale(), GetScreenScale());
  painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(points);
  painter.restore();
}

// Points are offsets from the centre with y growing downwards, so the tick dips to 2.2 below and
// ends 2.4 above.
QPolygonF Tick() { return {{{-3, 0}, {-1, 2.2}, {3.2, -2.4}}}; }
QPolygonF ChevronRight() { return {{{-1.5, -3}, {1.5, 0}, {-1.5, 3}}}; }
QPolygonF ChevronDown() { return {{{-3, -1.5}, {0, 1.5}, {3, -1.5}}}; }

/// Draws what a style sheet could only describe with picture files.
class PhoneStyle final : public QProxyStyle {
 public:
  PhoneStyle() : QProxyStyle("Fusion") {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight: return 13 * GetScreenScale();
      case PM_CheckBoxLabelSpacing: return 6 * GetScreenScale();
      // One pixel at both scales, the width of the line that `PE_FrameMenu` draws.
      case PM_MenuPanelWidth: return 1;
      case PM_MenuVMargin: return 2 * GetScreenScale();
      case PM_SubMenuOverlap: return 0;
      default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    // Null for an option of another kind, which then goes to the base style.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item) return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) return {1, 5 * GetScreenScale()};
    // A gutter on the left holds the tick and one on the right the submenu's chevron. At scale 2 a
    // gutter is 36, so a text 50 wide counts as 72 and the row measures 144 by 44.
    return {std::max(size.width(), 2 * MenuGutter()) + 2 * MenuGutter(), 22 * GetScreenScale()};
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_IndicatorCheckBox: return DrawCheckBox(*option, *painter);
      case PE_IndicatorBranch: return DrawBranch(*option, *painter);
      // No focus rectangle: the check box and the style sheet show focus by the colour of a
      // border.
      case PE_FrameFocusRect: return;
      case PE_PanelMenu: return painter->fillRect(option->rect, Qt::white);
      case PE_FrameMenu:
        painter->setPen(QColor(kMutedText));
        return painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
      default: return QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item) return DrawMenuItem(*item, *painter);
    QProxyStyle::drawControl(element, option, painter, widget);
  }

 private:
  static int MenuGutter() { return 18 * GetScreenScale(); }

  static void DrawCheckBox(const QStyleOption& option, QPainter& painter) {
    const bool checked = option.state & State_On;
    const qreal unit = GetScreenScale();
    // Shrunk by half the pen, which straddles the outline, so the border's outer edge meets the
    // rectangle.
    const QRectF box = QRectF(option.rect).adjusted(unit / 2, unit / 2, -unit / 2, -unit / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = option.state & State_HasFocus;
    // Focus outranks the tick in the choice of border colour.
    painter.setPen(QPen(QColor(focused ? kBar : checked ? kAccent : kOutline), unit));
    painter.setBrush(checked ? QColor(kAccent) : QColor(Qt::white));
    painter.drawRoundedRect(box, 2 * unit, 2 * unit);
    painter.restore();
    if (checked) DrawSign(painter, box.center(), Tick(), Qt::white);
  }

  static void DrawBranch(const QStyleOption& option, QPainter& painter) {
    const QRect& cell = option.rect;
    // An entry with children gets only its chevron, without connecting lines.
    if (option.state & State_Children) {
      DrawSign(painter, QRectF(cell).center(), option.state & State_Open ? ChevronDown() : ChevronRight(),
               QColor(kMutedText));
      return;
    }
    const QPoint middle = cell.center();
    painter.setPen(QColor(kOutline).lighter(112));
    // The lines tell the place in the tree. An item with more siblings below gets up, down and
    // right, a tee; the last one lacks the lower half, an elbow; a sibling bit alone draws a plain
    // vertical line past deeper rows.
    if (option.state & (State_Item | State_Sibling)) painter.drawLine(middle, {middle.x(), cell.top()});
    if (option.state & State_Sibling) painter.drawLine(middle, {middle.x(), cell.bottom()});
    if (option.state & State_Item) painter.drawLine(middle, {cell.right() - 2, middle.y()});
  }

  static void DrawMenuItem(const QStyleOptionMenuItem& item, QPainter& painter) {
    const QRect& row = item.rect;
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
      return painter.fillRect(row.x(), row.center().y(), row.width(), 1, QColor(kOutline).lighter(112));
    }
    const bool enabled = item.state & State_Enabled;
    // A disabled row can be selected as well, but shows no highlight.
    if (enabled && (item.state & State_Selected)) painter.fillRect(row, QColor(kSelection));
    painter.setPen(enabled ? QColor(kText) : QColor(kOutline).darker(115));
    painter.drawText(row.adjusted(MenuGutter(), 0, 0, 0), Qt::AlignVCenter, item.text);

    const qreal middle = QRectF(row).center().y();
    // Centred in the left gutter: at scale 2, 18 pixels from the row's edge.
    if (item.checked) DrawSign(painter, {row.left() + MenuGutter() / 2.0, middle}, Tick(), QColor(kAccent));
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) {
      DrawSign(painter, {row.right() - MenuGutter() / 2.0, middle}, ChevronRight(), QColor(kMutedText));
    }
  }
};

}  // namespace

int SystemFontSize() { return Pick(12, 22); }
int TitleBarHeight() { return Pick(22, 44); }
int SoftKeyBarHeight() { return Pick(30, 52); }
int ScrollBarThickness() { return Pick(6, 12); }
int Margin() { return Pick(8, 16); }

QFont MakeFont(const LOGFONT& font) {
  constexpr double kLineToCharacterHeight = 0.85;
  QFont result(font.face.empty() ? QString("Roboto") : ToQt(font.face));
  result.setStyleHint(QFont::SansSerif, QFont::NoSubpixelAntialias);
  result.setHintingPreference(QFont::PreferVerticalHinting);
  // A negative height is the character height itself, so -22 gives 22 pixels. A positive one is
  // the height of a line, of which the characters take 0.85: 20 gives 17.
  result.setPixelSize(font.height < 0 ? -font.height : qRound(font.height * kLineToCharacterHeight));
  return result;
}

void Install() {
  // Qt takes ownership of the style.
  QApplication::setStyle(new PhoneStyle);
  // Negative, so that the size is taken as it stands and not reduced.
  QApplication::setFont(MakeFont({.height = -SystemFontSize()}));

  QPalette palette(Qt::white, Qt::white);
  for (const auto role : {QPalette::WindowText, QPalette::Text}) palette.setColor(role, QColor(kText));
  palette.setColor(QPalette::Highlight, QColor(kSelection));
  palette.setColor(QPalette::HighlightedText, QColor(kText));
  QApplication::setPalette(palette);
  qApp->setStyleSheet(ExpandStyleSheet());
}

}  // namespace platform::ui::qt::theme
