// Lists of rows under column headings, as a control and as a view.
#pragma once

#include <optional>
#include <span>

#include "platform/ui/view.h"

namespace platform::ui {

enum class ColumnFormat { Left, Center };

/// How far a column asks to widen when the columns must share a list that is too narrow for them all.
enum class ColumnClaim { Heading, Whole };

struct ColumnShare {
  int column;
  ColumnClaim claim;
};

/// Rows of text under column headings, of which one can be selected. A tap on a row notifies `NM_CLICK`.
class CListCtrl : public CWnd {
 public:
  /// The first column names the row, and is set flush left whatever its format.
  void AddColumn(CStringView heading, ColumnFormat format, int width);
  /// A column never becomes narrower than its heading.
  void SetColumnWidth(int column, int width);
  /// When the columns are together wider than the list, they share its width by these claims in turn: every
  /// column starts from a few letters' width, and each claim widens its column towards its heading or its
  /// whole width as far as the width left allows. A column that gets less than its whole width, even below
  /// its heading, loses the middles of its texts, so that the list need not scroll sideways. Every column
  /// should be claimed whole somewhere.
  void ShareWidth(std::span<const ColumnShare> claims);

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
