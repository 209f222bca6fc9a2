// Lists of rows under column headings, as a control and as a view.
#pragma once

#include <optional>
#include <span>

#include "platform/ui/view.h"

namespace platform::ui {

enum class ColumnFormat { Left, Center };

/// Rows of text under column headings, of which one can be selected. A tap on a row notifies `NM_CLICK`.
class CListCtrl : public CWnd {
 public:
  /// The first column names the row, and is set flush left whatever its format.
  void AddColumn(CStringView heading, ColumnFormat format, int width);
  /// A column never becomes narrower than its heading.
  void SetColumnWidth(int column, int width);
  /// When the columns are together wider than the list, this one gives up the difference, even below its
  /// heading, and its texts lose their middles rather than their ends.
  void SetSqueezedColumn(int column);

  /// Appends a row with one text for each column.
  void AddItem(std::span<const CString> texts);
  CString GetItemText(int item, int column) const;

  std::optional<int> GetSelectionMark() const;
  void SetSelectionMark(int item);

 protected:
  std::unique_ptr<Peer> CreatePeer() override;
};

/// A view that is a list.
class CListView : public CView {
 public:
  std::optional<int> GetSelectionMark() const;

 protected:
  std::unique_ptr<Peer> CreatePeer() override;
};

}  // namespace platform::ui
