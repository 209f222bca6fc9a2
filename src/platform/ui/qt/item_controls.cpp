// The list and the tree, which are one Qt widget in two guises.
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "platform/ui/device.h"
#include "platform/ui/list_control.h"
#include "platform/ui/qt/peer.h"
#include "platform/ui/tree_view.h"

namespace platform::ui {

/// Every item of a tree is one of these, so that an item and its handle are the same pointer, typed.
struct TreeItem final : QTreeWidgetItem {};

namespace {

// A tree item keeps its two image indices under these roles, so that `GetItemImages` can give them
// back; the icon holds only pixels.
enum Role { kImageRole = Qt::UserRole, kSelectedImageRole };

// What the list and the tree share: it turns Qt's selection and pointer events into notifications,
// and remembers the column widths asked for, so that they can be fitted again whenever the
// viewport changes its size.
class ItemPeer : public Peer {
 public:
  ItemPeer(CWnd& window, QTreeWidget* widget) : Peer(window, widget, widget->viewport()) {
    widget->setUniformRowHeights(true);
    widget->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    widget->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(widget, &QTreeWidget::itemSelectionChanged, this, [this] {
      // Qt also signals when the selection becomes empty; that is not passed on.
      if (Selected()) Notify(TVN_SELCHANGED);
    });
  }

  ~ItemPeer() override { disconnect(this); }

  QTreeWidget& Widget() const { return Get<QTreeWidget>(); }
  // Null when nothing is selected, as `value` gives a default for a missing entry.
  QTreeWidgetItem* Selected() const { return Widget().selectedItems().value(0); }

  QScrollBar* GetScrollBar(ScrollBar bar) const override {
    return bar == SB_HORZ ? Widget().horizontalScrollBar() : Widget().verticalScrollBar();
  }

  void SetColumnWidth(int column, int width) {
    // Columns skipped by the resize get 0, which `FitColumns` raises to the width of their
    // headings.
    if (column >= std::ssize(m_widths)) m_widths.resize(column + 1);
    m_widths[column] = width;
    FitColumns();
  }

  void ShareWidth(std::span<const ColumnShare> claims) {
    m_claims.assign(claims.begin(), claims.end());
    Widget().setTextElideMode(Qt::ElideMiddle);
    FitColumns();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The viewport also changes its width when a vertical scroll bar comes or goes. In a tree
    // `m_widths` stays empty, so no column is touched.
    if (event->type() == QEvent::Resize && watched == Widget().viewport()) FitColumns();
    return Peer::eventFilter(watched, event);
  }

 private:
  /// No column is narrower than its heading, unless the columns share a width that is too narrow for them.
  void FitColumns() {
    QTreeWidget& list = Widget();
    const int count = std::min<int>(std::ssize(m_widths), list.columnCount());
    const auto heading = [&](int column) { return list.header()->sectionSizeHint(column); };
    const auto whole = [&](int column) { return std::max(m_widths[column], heading(column)); };
    std::vector<int> widths(count);
    for (int column = 0; column < count; ++column) widths[column] = whole(column);

    int room = list.viewport()->width();
    for (int& width : widths) room -= width;
    // While all columns fit, or when no claims were made, each gets its whole width and the claims
    // play no part.
    if (room < 0 && !m_claims.empty()) {
      const int fewest = 3 * list.fontMetrics().horizontalAdvance(QChar(0x2026));
      room = list.viewport()->width();
      // The width assigned is also what is taken from the room. In a very narrow list the room can
      // fall below zero; the claims then grant nothing.
      for (int column = 0; column < count; ++column) room -= widths[column] = std::min(fewest, whole(column));
      // For example, a list 200 wide has columns of whole widths 150 and 100, the first with a
      // heading of 60, and both start at 30, leaving 140. Claiming the first's heading grants 30,
      // the second whole 70, and the first whole the last 40, which makes 100 and 100.
      for (const auto [column, claim] : m_claims) {
        // A claim may name a column that has not been added yet.
        if (column >= count) continue;
        const int wanted = claim == ColumnClaim::Heading ? std::min(heading(column), whole(column)) : whole(column);
        // The lower bound of 0 keeps a later, smaller claim from shrinking a column that already
        // has more.
        const int granted = std::clamp(wanted - widths[column], 0, std::max(room, 0));
        widths[column] += granted;
        room -= granted;
      }
    }
    for (int column = 0; column < count; ++column) list.setColumnWidth(column, widths[column]);
  }

  void OnControlPointer(MessageId id, QPoint point) override {
    // Column 0 stands for the whole row, so a press in one column and a release in another still
    // make a click.
    const QModelIndex row = Widget().indexAt(point).siblingAtColumn(0);
    if (id == WM_LBUTTONDOWN) m_pressed = row;
    if (id != WM_LBUTTONUP) return;
    // Two invalid indices compare equal, so without the first test a tap below the last row would
    // count as a click.
    if (row.isValid() && m_pressed == row) Notify(NM_CLICK);
    m_pressed = QModelIndex();
  }

  // Persistent, so that it follows its row when others are inserted or removed, and becomes
  // invalid when the row itself goes.
  QPersistentModelIndex m_pressed;
  std::vector<int> m_widths;  ///< Those asked for.
  std::vector<ColumnShare> m_claims;
};

class TreePeer final : public ItemPeer {
 public:
  explicit TreePeer(CWnd& window) : ItemPeer(window, new QTreeWidget) {
    Widget().setHeaderHidden(true);
    Widget().setIndentation(14 * GetScreenScale());
    // Rows are as wide as the window, and a name that does not fit loses its middle, as in the lists: cut at
    // the window's edge, it read as whole.
    Widget().header()->setSectionResizeMode(QHeaderView::Stretch);
    Widget().setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Widget().setTextElideMode(Qt::ElideMiddle);
    connect(&Widget(), &QTreeWidget::itemExpanded, this, &TreePeer::RevealChildren);
  }

  void Arrange() override { Widget().setRootIsDecorated(Window().GetStyle() & TVS_LINESATROOT); }

  // A null handle stands for the invisible root, so that the top-level items can be treated as the
  // children of an item.
  QTreeWidgetItem& Item(HTREEITEM item) const {
    if (item) return *item;
    return *Widget().invisibleRootItem();
  }

  std::vector<QPixmap> images;

 private:
  /// Brings as many children into sight as fit below the item.
  void RevealChildren(QTreeWidgetItem* item) {
    if (item->childCount() == 0) return;
    // The order matters, as the second scroll wins. If four children fit, the first shows the last
    // child and the second finds the item still in sight. If thirty do not, the first pushes the
    // item out at the top and the second brings it back.
    Widget().scrollToItem(item->child(item->childCount() - 1));
    Widget().scrollToItem(item);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Rows can move away under a press, and the selection must not follow the pointer to another.
    if (event->type() == QEvent::MouseMove) return true;
    // The phone has no keys that would expand an item behind the window's back: these are characters of the
    // name that is being typed, as any other.
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus || key->key() == Qt::Key_Asterisk) {
        // Joins the character to those typed just before, as Qt does with letters.
        Widget().keyboardSearch(key->text());
        return true;
      }
    }
    return ItemPeer::eventFilter(watched, event);
  }
};

std::unique_ptr<Peer> MakeListPeer(CWnd& window) {
  auto* list = new QTreeWidget;
  list->setObjectName("list");
  // A new QTreeWidget has one column already. `AddColumn` numbers columns by the current count, so
  // it has to start from none.
  list->setColumnCount(0);
  list->setRootIsDecorated(false);
  list->header()->setSectionsMovable(false);
  return std::make_unique<ItemPeer>(window, list);
}

QTreeWidget& ListOf(const CWnd& window) { return window.GetPeer().Get<QTreeWidget>(); }
// Valid only for a window whose peer is a TreePeer, as the cast is unchecked.
TreePeer& TreeOf(const CWnd& window) { return static_cast<TreePeer&>(window.GetPeer()); }
// The cast holds because `InsertItem` creates the tree's items as TreeItem. Null stays null.
HTREEITEM Handle(QTreeWidgetItem* item) { return static_cast<TreeItem*>(item); }

std::optional<int> SelectedRow(const CWnd& list) {
  QTreeWidgetItem* item = static_cast<ItemPeer&>(list.GetPeer()).Selected();
  return item ? std::optional(ListOf(list).indexOfTopLevelItem(item)) : std::nullopt;
}

}  // namespace

std::unique_ptr<Peer> CListView::CreatePeer() { return MakeListPeer(*this); }
std::optional<int> CListView::GetSelectionMark() const { return SelectedRow(*this); }

std::unique_ptr<Peer> CListCtrl::CreatePeer() { return MakeListPeer(*this); }
std::optional<int> CListCtrl::GetSelectionMark() const { return SelectedRow(*this); }
// Selecting another row here also raises TVN_SELCHANGED, just as a tap does.
void CListCtrl::SetSelectionMark(int item) { ListOf(*this).setCurrentItem(ListOf(*this).topLevelItem(item)); }

void CListCtrl::AddColumn(CStringView heading, ColumnFormat format, int width) {
  QTreeWidget& list = ListOf(*this);
  const int column = list.columnCount();
  list.setColumnCount(column + 1);
  list.headerItem()->setText(column, ToQt(heading));
  const bool centered = format == ColumnFormat::Center && column > 0;
  list.headerItem()->setTextAlignment(column,
                                      Qt::AlignVCenter | (centered ? Qt::AlignHCenter : Qt::AlignLeft));
  // Has to follow `setColumnCount`, since `FitColumns` ignores widths beyond the columns that
  // exist.
  SetColumnWidth(column, width);
}

void CListCtrl::SetColumnWidth(int column, int width) {
  static_cast<ItemPeer&>(GetPeer()).SetColumnWidth(column, width);
}

void CListCtrl::ShareWidth(std::span<const ColumnShare> claims) {
  static_cast<ItemPeer&>(GetPeer()).ShareWidth(claims);
}

void CListCtrl::AddItem(std::span<const CString> texts) {
  // Constructing the item with the list as its parent appends it and makes the list its owner.
  auto* item = new QTreeWidgetItem(&ListOf(*this));
  for (int column = 0; const CString& text : texts) {
    item->setText(column, ToQt(text));
    // The alignment is copied from the heading, so columns must be added before rows.
    item->setTextAlignment(column, Qt::Alignment(ListOf(*this).headerItem()->textAlignment(column)));
    ++column;
  }
}

CString CListCtrl::GetItemText(int item, int column) const {
  // `item` must be an existing row; for any other, `topLevelItem` returns null.
  return ListOf(*this).topLevelItem(item)->text(column).toStdU16String();
}

std::unique_ptr<Peer> CTreeView::CreatePeer() { return std::make_unique<TreePeer>(*this); }

void CTreeView::SetImageList(const CImageList& images) {
  TreePeer& tree = TreeOf(*this);
  const auto [width, height] = images.image_size;
  // Takes the coarsest rendition, so `image_size` is counted in its pixels. A strip without
  // renditions makes `at` throw.
  QImage strip = images.strip.GetPicture().renditions.at(0).convertToFormat(QImage::Format_ARGB32);
  // One span can cover the image because rows of four-byte pixels have no padding.
  const std::span pixels(reinterpret_cast<QRgb*>(strip.bits()), size_t(strip.width()) * strip.height());
  // `rgb` gives the colour with full alpha, so only opaque pixels match.
  std::ranges::replace(pixels, QColor(images.transparent).rgb(), qRgba(0, 0, 0, 0));

  tree.images.clear();
  // A strip 64 wide with images 16 wide gives four, at 0, 16, 32 and 48; a remainder narrower than
  // an image is left out.
  for (int x = 0; x + width <= strip.width(); x += width) {
    tree.images.push_back(QPixmap::fromImage(strip.copy(x, 0, width, height)));
  }
  tree.Widget().setIconSize({width, height});
}

HTREEITEM CTreeView::InsertItem(HTREEITEM parent, CStringView text, Images images) {
  auto* item = new TreeItem;
  // Line breaks and runs of spaces become single spaces, and the ends are trimmed, so the name
  // stays on one line.
  item->setText(0, ToQt(text).simplified());
  SetItemImages(item, images);
  TreeOf(*this).Item(parent).addChild(item);
  return item;
}

void CTreeView::DeleteChildren(HTREEITEM parent) {
  TreePeer& tree = TreeOf(*this);
  // Qt would select a neighbour of a selected item that goes.
  const QSignalBlocker quiet(tree.Widget());
  if (parent) {
    // Deleting a child deletes everything below it, so all handles beneath `parent` become
    // invalid.
    qDeleteAll(tree.Item(parent).takeChildren());
    return;
  }
  tree.Widget().clear();
  // The scroll bars keep their place until the next layout, and the items inserted before it would be
  // shown as far down and along as the old ones were.
  tree.Widget().verticalScrollBar()->setValue(0);
  tree.Widget().horizontalScrollBar()->setValue(0);
}

std::vector<HTREEITEM> CTreeView::GetChildItems(HTREEITEM parent) const {
  const QTreeWidgetItem& item = TreeOf(*this).Item(parent);
  std::vector<HTREEITEM> children;
  for (int i = 0; i < item.childCount(); ++i) children.push_back(Handle(item.child(i)));
  return children;
}

bool CTreeView::ItemHasChildren(HTREEITEM item) const { return TreeOf(*this).Item(item).childCount() > 0; }

CTreeView::Images CTreeView::GetItemImages(HTREEITEM handle) const {
  const QTreeWidgetItem& item = TreeOf(*this).Item(handle);
  return {item.data(0, kImageRole).toInt(), item.data(0, kSelectedImageRole).toInt()};
}

void CTreeView::SetItemImages(HTREEITEM handle, Images images) {
  const TreePeer& tree = TreeOf(*this);
  QTreeWidgetItem& item = tree.Item(handle);
  item.setData(0, kImageRole, images.normal);
  item.setData(0, kSelectedImageRole, images.selected);
  // The indices are stored even without an image list, but the icon is not made later by
  // `SetImageList`; this method must be called again for that.
  if (tree.images.empty()) return;
  QIcon icon(tree.images.at(images.normal));
  // Both pictures go into one icon, and Qt switches to the second while the row is selected.
  icon.addPixmap(tree.images.at(images.selected), QIcon::Selected);
  item.setIcon(0, icon);
}

bool CTreeView::IsExpanded(HTREEITEM item) const {
  // Qt can keep the expanded flag on an item that has no children, so they are checked first.
  return ItemHasChildren(item) && TreeOf(*this).Item(item).isExpanded();
}

void CTreeView::Expand(HTREEITEM item, bool expand) { TreeOf(*this).Item(item).setExpanded(expand); }

HTREEITEM CTreeView::GetSelectedItem() const { return Handle(TreeOf(*this).Selected()); }

void CTreeView::SelectItem(HTREEITEM handle) {
  TreePeer& tree = TreeOf(*this);
  tree.Widget().setCurrentItem(&tree.Item(handle), 0, QItemSelectionModel::ClearAndSelect);
}

HTREEITEM CTreeView::GetFirstVisibleItem() const {
  const QTreeWidget& tree = TreeOf(*this).Widget();
  QTreeWidgetItem* at_top = tree.itemAt(0, 0);
  // An empty tree has no first item either, and gives a null handle.
  return Handle(at_top ? at_top : tree.topLevelItem(0));
}

CTreeView::Hit CTreeView::HitTest(CPoint point) const {
  const QTreeWidget& tree = TreeOf(*this).Widget();
  QTreeWidgetItem* item = tree.itemAt(point.x, point.y);
  if (!item) return {};
  const int left_of_item = tree.visualItemRect(item).left() - point.x;
  // The second value tells whether the point lies in the one indentation step left of an item with
  // children. With the item at 42 and a step of 14, x = 35 is 7 to the left and counts; 42 is on
  // the item, and 20 is too far out.
  return {Handle(item), item->childCount() > 0 && left_of_item > 0 && left_of_item <= tree.indentation()};
}

}  // namespace platform::ui
