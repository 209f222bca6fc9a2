/*
 * Shows a tree of folders and files and keeps a map from each tree item to its path, reading a
 * folder only when it is about to open. Taps and the Open command end in a posted message that
 * calls ActOnItem, which closes an open item, reads and opens a closed one, or reports a chosen
 * file. Fill has to record the items it inserts, because the other methods look them up with `at`.
 * Both showing and leaving the view rebuild the tree, so no item handle may be kept across a
 * change of view.
 */
#include "app/file_browser_view.h"

#include <algorithm>

#include "app/frame.h"
#include "app/language.h"
#include "app/text_functions.h"
#include "platform/ui/device.h"

namespace qv::app {
namespace {

using platform::FolderEntry;
using ui::HTREEITEM;

// Says how to find the item when the message is handled, so that no handle waits in the queue
// while the tree may change.
enum ItemChoice { kItemUnderPointer, kSelectedItem };
/// Opens, closes or chooses an item, the one that the message names.
constexpr ui::MessageWith<ItemChoice> kActOnItemMessage{ui::WM_USER + 1};
constexpr ui::MessageId kRefreshSoftKeyMessage = ui::WM_USER + 2;
constexpr ui::MessageId kUpdateEmptyFolderMessage = ui::WM_USER + 3;

enum Image { kOpenFolder, kClosedFolder, kFile };

// Gives the same picture for the selected and the unselected state; only ToggleEmptyFolder can set
// the two apart.
constexpr ui::CTreeView::Images Always(Image image) { return {image, image}; }

// Folders come first, then names compared without case. Names that differ only in case, such as
// "a.pdf" and "A.pdf", are settled by the exact comparison, which puts "A.pdf" first and keeps the
// order the same on each reading.
bool ComesBefore(const FolderEntry& a, const FolderEntry& b) {
  if (a.is_folder != b.is_folder) return a.is_folder;
  const int order = CompareNoCase(a.name, b.name);
  return order != 0 ? order < 0 : a.name < b.name;
}

// Compares the first word, then calls itself on what follows the comma: for "pdf,fdf" and "FDF",
// "pdf" fails and the rest, "fdf", matches. Spaces are not trimmed, so they count as part of a
// word.
bool ListContains(CStringView comma_separated, CStringView word) {
  const size_t comma = comma_separated.find(u',');
  return CompareNoCase(comma_separated.substr(0, comma), word) == 0 ||
         (comma != CStringView::npos && ListContains(comma_separated.substr(comma + 1), word));
}

}  // namespace

CTessikFileBrowserView::CTessikFileBrowserView(CStringView extensions) : m_extensions(extensions) {
  MapCommands({
      {command::kSelect, [this] { OnOpen(); }},
      {ui::IDOK, [this] { OnOpen(); }},
      {command::kCancel, [this] { OnCancel(); }},
      {ui::IDCANCEL, [this] { OnCancel(); }},
      {command::kExit, [this] { GetParentFrame().PostMessage(ui::WM_CLOSE); }},
  });
  MapMessage(kActOnItemMessage, [this](ItemChoice choice, const ui::Message& message) {
    ActOnItem(choice == kSelectedItem ? GetSelectedItem() : HitTest(message.point).item);
  });
  MapMessage(kRefreshSoftKeyMessage, [this](const ui::Message&) { RefreshSoftKey(); });
  MapMessage(kUpdateEmptyFolderMessage, [this](const ui::Message&) { UpdateEmptyFolderFlag(); });
  // Gives a newly selected folder the picture of its real state, which drops an open look left by
  // ToggleEmptyFolder.
  MapNotification(ui::TVN_SELCHANGED, kReflected, [this] { RefreshIcon(GetSelectedItem()); });
  MapNotification(ui::NM_CLICK, kReflected, [this] { PostMessage(kActOnItemMessage, kItemUnderPointer); });
}

// Has to come before the view is activated, since OnActivateView puts up the soft keys set here.
void CTessikFileBrowserView::Prepare(Id soft_keys, FileChosenCallback on_chosen) {
  m_softKeys = soft_keys;
  m_onChosen = std::move(on_chosen);
}

uint32_t CTessikFileBrowserView::PreCreateWindow(uint32_t style) {
  return style | ui::WS_TABSTOP | ui::TVS_HASBUTTONS | ui::TVS_HASLINES | ui::TVS_LINESATROOT |
         ui::TVS_DISABLEDRAGDROP;
}

bool CTessikFileBrowserView::OnCreate() {
  constexpr int kLargeTextAscent = 20;
  // An ascent of 20 takes the 32 by 30 pictures, one of 19 the 16 by 15 ones.
  const bool large = GetTextMetrics().ascent >= kLargeTextAscent;
  SetImageList({ui::CBitmap(large ? bitmap::kBrowserLarge : bitmap::kBrowserSmall),
                large ? CSize{32, 30} : CSize{16, 15}, bitmap::kTransparent});
  return true;
}

void CTessikFileBrowserView::OnActivateView(bool activated) {
  CTessikFrame& frame = CTessikFrame::Of(*this);
  // Done on leaving as well, which cuts the tree down to the root and at most one entry below it.
  Rebuild();
  if (!activated) return frame.ModifyStyle(ui::WS_NONAVDONEBUTTON, 0);
  frame.ModifyStyle(0, ui::WS_NONAVDONEBUTTON);
  ui::CloseInputMethod();
  frame.SetMenuBar(m_softKeys);
  SetFocus();
}

void CTessikFileBrowserView::Rebuild() {
  DeleteChildren(nullptr);
  const HTREEITEM root = InsertItem(nullptr, LoadTranslatedString(text::kMyDevice), Always(kClosedFolder));
  // The root is recorded before it is selected, because the selection's notification looks it up
  // in the map. The assignment also drops the records of the former tree.
  m_records = {{root, {platform::DeviceRoot(), true}}};
  SelectItem(root);
  const ui::CWaitCursor wait;
  Fill(root, Reading::FirstEntry);
}

bool CTessikFileBrowserView::Accepts(const FolderEntry& entry) const {
  if (entry.is_hidden || entry.is_system) return false;
  if (entry.is_folder || m_extensions.empty()) return true;
  // The last dot counts and may not be the first character: "a.b.pdf" has the extension "pdf",
  // while ".pdf" and "pdf" have none and are refused.
  const size_t dot = entry.name.rfind(u'.');
  return dot != CString::npos && dot > 0 &&
         ListContains(m_extensions, CStringView(entry.name).substr(dot + 1));
}

// Replaces the children of `folder` with what is on the disk now. With FirstEntry it keeps at most
// one accepted entry, enough to tell whether the folder has anything to show.
void CTessikFileBrowserView::Fill(HTREEITEM folder, Reading reading) {
  // The records go first, because ForgetChildren finds them by walking the items that the next
  // line deletes.
  ForgetChildren(folder);
  DeleteChildren(folder);

  // The reference stays valid while children are added, as a std::map does not move its elements.
  const CString& path = m_records.at(folder).path;
  std::vector<FolderEntry> entries;
  platform::ListFolder(path, [&](FolderEntry entry) {
    if (Accepts(entry)) entries.push_back(std::move(entry));
    return reading == Reading::Everything || entries.empty();
  });
  std::ranges::sort(entries, ComesBefore);

  for (const FolderEntry& entry : entries) {
    const HTREEITEM child = InsertItem(folder, entry.name, Always(entry.is_folder ? kClosedFolder : kFile));
    m_records[child] = {path + u'/' + entry.name, entry.is_folder};
    // Goes one level down and no further, since a FirstEntry reading does not recurse. Opening a
    // folder with ten sub-folders therefore lists eleven folders.
    if (entry.is_folder && reading == Reading::Everything) Fill(child, Reading::FirstEntry);
  }
}

void CTessikFileBrowserView::ForgetChildren(HTREEITEM parent) {
  for (const HTREEITEM child : GetChildItems(parent)) {
    ForgetChildren(child);
    m_records.erase(child);
  }
}

// Only reads the children; the caller expands the item once it knows that there are some. A file
// is left as it is.
void CTessikFileBrowserView::ExpandLazily(HTREEITEM item) {
  if (!m_records.at(item).is_folder) return;
  const ui::CWaitCursor wait;
  Fill(item, Reading::Everything);
}

void CTessikFileBrowserView::SetExpanded(HTREEITEM item, bool expanded) {
  // Comes first, since the picture and the soft key are both taken from IsExpanded.
  Expand(item, expanded);
  RefreshIcon(item);
  if (item == GetSelectedItem()) SetSoftKey(IsExpanded(item));
}

/// With nothing to show, a folder can only look open.
void CTessikFileBrowserView::ToggleEmptyFolder(HTREEITEM item) {
  // The selected picture is the only record of whether an empty folder looks open, so a second
  // call on the same item closes it again. An item that is not selected gets the closed picture in
  // both states.
  const bool is_selected = item == GetSelectedItem();
  const bool opens = is_selected && GetItemImages(item).selected != kOpenFolder;
  SetItemImages(item, {kClosedFolder, opens ? kOpenFolder : kClosedFolder});
  if (is_selected) SetSoftKey(opens);
}

void CTessikFileBrowserView::RefreshIcon(HTREEITEM item) {
  if (item && m_records.at(item).is_folder)
    SetItemImages(item, Always(IsExpanded(item) ? kOpenFolder : kClosedFolder));
}

void CTessikFileBrowserView::RefreshSoftKey() {
  if (const HTREEITEM item = GetSelectedItem()) SetSoftKey(IsExpanded(item));
}

void CTessikFileBrowserView::SetSoftKey(bool closes) {
  // A posted message can arrive when the keys are another view's.
  if (GetParentFrame().GetActiveView() != this) return;
  GetParentFrame().GetMenuBar().SetButtonText(0, LoadTranslatedString(closes ? text::kClose : text::kOpen));
}

void CTessikFileBrowserView::OnOpen() {
  // Sent rather than posted, so that the flag is up to date on the next line. An empty folder has
  // been toggled by then, and posting the action as well would toggle it back.
  SendMessage(kUpdateEmptyFolderMessage);
  if (!m_emptyFolderSelected) PostMessage(kActOnItemMessage, kSelectedItem);
}

void CTessikFileBrowserView::OnCancel() {
  CTessikFrame::Of(*this).ActivateView(ViewId::Page);
  ReportChoice(std::nullopt);
}

void CTessikFileBrowserView::UpdateEmptyFolderFlag() {
  const HTREEITEM item = GetSelectedItem();
  // A closed folder has at most been probed, so it is read again before being judged empty.
  if (item && !IsExpanded(item)) ExpandLazily(item);
  m_emptyFolderSelected = item && m_records.at(item).is_folder && !ItemHasChildren(item);
  if (m_emptyFolderSelected) ToggleEmptyFolder(item);
}

// A folder is read before it is tested for children, so the answer reflects the disk at that
// moment. A file is reported only if it is also the selected item; otherwise nothing happens.
void CTessikFileBrowserView::ActOnItem(HTREEITEM item) {
  if (!item) return;
  if (IsExpanded(item)) return SetExpanded(item, false);

  ExpandLazily(item);
  if (ItemHasChildren(item)) {
    SetExpanded(item, true);
  } else if (m_records.at(item).is_folder) {
    ToggleEmptyFolder(item);
  } else if (item == GetSelectedItem()) {
    // As on Cancel, the page view comes first, for the receiver may show the browser again. Leaving the
    // browser empties it.
    const CString path = m_records.at(item).path;
    CTessikFrame::Of(*this).ActivateView(ViewId::Page);
    ReportChoice(path);
  }
}

void CTessikFileBrowserView::ReportChoice(const std::optional<CString>& path) {
  // The receiver may show the browser again, with another receiver.
  const FileChosenCallback receiver = m_onChosen;
  receiver(path);
}

bool CTessikFileBrowserView::OnKeyDown(ui::VirtualKey key, uint32_t) {
  if (key == ui::VK_RETURN) {
    OnOpen();
    return true;
  }
  const HTREEITEM item = GetSelectedItem();
  // Left closes the folder only when the tree is scrolled fully to the left; before that, the key
  // is left to the tree for scrolling.
  if (item && key == ui::VK_LEFT && IsExpanded(item) && GetScrollInfo(ui::SB_HORZ).position == 0) {
    SetExpanded(item, false);
    return true;
  }
  if (item && key == ui::VK_RIGHT && !IsExpanded(item) && ItemHasChildren(item)) {
    // Replaces the one probed entry with the full list before the folder opens.
    ExpandLazily(item);
    SetExpanded(item, true);
    return true;
  }
  // The tree has yet to act on the key, so the soft key is refreshed by a message that is handled
  // afterwards.
  PostMessage(kRefreshSoftKeyMessage);
  return false;
}

bool CTessikFileBrowserView::PreTranslateMessage(const ui::Message& message) {
  // Back leaves the first screen as its Exit does, the way it leaves Recent Files there: the page view behind
  // it would have nothing to show.
  if (!message.IsKeyDown(ui::VK_ESCAPE) || m_softKeys != bar::kOpenExit) return false;
  ExecuteCommand(command::kExit);
  return true;
}

bool CTessikFileBrowserView::OnLButtonDown(CPoint point) {
  // A tap on the button is taken from the tree, which would otherwise open the folder with just
  // its probed entry.
  if (!HitTest(point).on_button) return false;
  PostMessage(kActOnItemMessage, kItemUnderPointer);
  return true;
}

}  // namespace qv::app
