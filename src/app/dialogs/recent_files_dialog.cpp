/*
 * Shows the recent files in a three-column list and passes the chosen path to a callback. The list
 * is pruned and filled once, when the dialog starts; OK and a click on the list both lead to
 * Choose. Browsing and leaving end the dialog with codes of their own, and OnSize arranges the
 * controls around the list.
 */
#include "app/dialogs/recent_files_dialog.h"

#include <algorithm>
#include <array>

#include "app/frame.h"
#include "app/language.h"
#include "app/text_functions.h"
#include "platform/system/folder.h"
#include "platform/ui/device.h"
#include "platform/ui/list_control.h"

namespace qv::app {
namespace {

// These values index kColumns, the texts of a row and the measured widths, so all of them must
// keep this order, with the count last.
enum ColumnIndex { kNameColumn, kFolderColumn, kDateColumn, kColumnCount };

struct Column {
  Id heading;
  ui::ColumnFormat format;
  // Serves until FillList has measured the texts.
  int first_width;
  int padding;  ///< Beside its widest text.
};

constexpr Column kColumns[kColumnCount] = {{text::kName, ui::ColumnFormat::Center, 75, 20},
                                           {text::kFolder, ui::ColumnFormat::Left, 90, 30},
                                           {text::kDate, ui::ColumnFormat::Center, 75, 25}};

/// The date is short and always readable whole; what sets names and folders apart is mostly at their two
/// ends, so they lose their middles, the folder first down to its heading.
constexpr ui::ColumnShare kShares[] = {{kDateColumn, ui::ColumnClaim::Whole},
                                       {kFolderColumn, ui::ColumnClaim::Heading},
                                       {kNameColumn, ui::ColumnClaim::Whole},
                                       {kFolderColumn, ui::ColumnClaim::Whole}};

// A file whose date cannot be had gets an empty cell.
CString FormatLastAccess(CStringView path) {
  const std::optional<std::chrono::year_month_day> date = platform::LastAccessDate(path);
  if (!date) return {};
  return FormatInt64(unsigned{date->day()}, 2) + u'/' + FormatInt64(unsigned{date->month()}, 2) + u'/' +
         FormatInt64(int{date->year()}, 2);
}

}  // namespace

CRecentFileDlg::CRecentFileDlg(CTessikFrame& owner, bool may_cancel, FileChosenCallback on_chosen)
    : CTessikDialog(dialog::kRecentFiles, owner), m_mayCancel(may_cancel), m_onChosen(std::move(on_chosen)) {
  // `OnCancel` is left to a hand-over, which closes the dialog and must not end the program.
  MapCommands({
      {ui::IDOK, [this] { Choose(); }},
      {control::kBrowse, [this] { Browse(); }},
      {ui::IDCANCEL, [this] { Leave(); }},
      {command::kExit, [this] { Leave(); }},
  });
  MapNotification(ui::NM_CLICK, control::kRecentList, [this] { Choose(); });
}

void CRecentFileDlg::OnInitDialog() {
  Localize(m_mayCancel ? bar::kOpenCancel : bar::kOpenExit,
           {control::kRecentPrompt, control::kBrowsePrompt, control::kBrowse});
  // Has to come before FillList, which reads the same list.
  PruneRecentFiles(GetOwner().GetRecentFiles());
  FillList();
}

void CRecentFileDlg::FillList() {
  auto& list = Item<ui::CListCtrl>(control::kRecentList);
  for (const Column& column : kColumns) {
    list.AddColumn(LoadTranslatedString(column.heading), column.format, column.first_width);
  }
  std::array<int, kColumnCount> widest{};
  for (const CString& path : GetOwner().GetRecentFiles()) {
    // Skipped entries make row numbers differ from positions in the recent list, so a row number
    // must not be used to look up a path there.
    if (path.empty()) continue;
    const CString texts[kColumnCount] = {CString(platform::FileNameOf(path)),
                                         CString(platform::FolderOf(path)), FormatLastAccess(path)};
    list.AddItem(texts);
    for (int i = 0; i < kColumnCount; ++i) widest[i] = std::max(widest[i], list.GetTextWidth(texts[i]));
  }
  // A widest name of 100 gives that column 100 + 20 = 120. Without any rows, only the padding is
  // left.
  for (int i = 0; i < kColumnCount; ++i) list.SetColumnWidth(i, widest[i] + kColumns[i].padding);
  list.ShareWidth(kShares);
  // Gives Choose an item to open before the user has touched the list.
  list.SetSelectionMark(0);
}

void CRecentFileDlg::Choose() {
  const auto& list = Item<ui::CListCtrl>(control::kRecentList);
  const std::optional<int> item = list.GetSelectionMark();
  if (!item) return;
  // This only tells the modal loop to stop; the list can still be read below. The path is joined
  // without a separator, so the folder's text must end in one: "\Docs\" and "a.pdf" give
  // "\Docs\a.pdf".
  EndDialog(ui::IDOK);
  m_onChosen(list.GetItemText(*item, kFolderColumn) + list.GetItemText(*item, kNameColumn));
}

void CRecentFileDlg::Browse() {
  // Sent, not posted, so the frame has handled the request before the dialog ends.
  GetOwner().SendMessage(kBrowseMessage);
  EndDialog(kBrowsing);
}

void CRecentFileDlg::Leave() {
  EndDialog(kCancelled);
  // Posted, so this handler returns before the frame acts on the close.
  if (!m_mayCancel) GetOwner().PostMessage(ui::WM_CLOSE);
}

void CRecentFileDlg::OnSize(CSize client) {
  constexpr int kLeading = 2;
  constexpr int kWideInLines = 22;
  constexpr int kWideForGreek = 400;
  constexpr int kPromptSlack = 3;
  const int margin = 5 * ui::GetScreenScale();

  ui::CWnd& prompt = Item(control::kRecentPrompt);
  const int line = prompt.GetTextMetrics().height + kLeading;
  // The width is measured in line heights, so a larger font also counts as narrow. With lines of
  // 16, a width of 351 gives 21 and is narrow, while 352 gives 22 and is not.
  const bool narrow = client.cx / line < kWideInLines;
  const bool prompt_wraps = narrow || (GetUILanguageId() == kGreek && client.cx < kWideForGreek);
  const int prompt_height = (prompt_wraps ? 2 : 1) * line;
  prompt.MoveWindow(CRect::At(margin, margin, client.cx - 2 * margin, prompt_height + kPromptSlack));

  ui::CWnd& browse = Item(control::kBrowse);
  const CSize button = browse.GetWindowRect().Size();
  // For a client area of 240 by 268, a margin of 5, lines of 16 and a low button, the band is 64
  // high and starts at 199. The list then reaches from 42 to 194.
  const int band_height = std::max((narrow ? 4 : 2) * line, button.cy);
  const CRect band = CRect::At(margin, client.cy - margin - band_height, client.cx - 2 * margin, band_height);
  browse.MoveWindow(
      CRect::At(band.right - button.cx, band.top + (band_height - button.cy) / 2, button.cx, button.cy));
  Item(control::kBrowsePrompt)
      .MoveWindow({band.left, band.top, band.right - button.cx - margin, band.bottom});

  Item(control::kRecentList)
      .MoveWindow({band.left, prompt_height + 2 * margin, band.right, band.top - margin});
}

}  // namespace qv::app
