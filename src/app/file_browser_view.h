#pragma once

#include <map>

#include "app/recent_files.h"
#include "platform/system/folder.h"
#include "platform/ui/tree_view.h"

namespace qv::app {

/// A tree of the device's folders and of the files in them that have one of the given extensions.
///
/// A folder is read when it is expanded. Its sub-folders are then probed for one entry each, so that only
/// those with something to show get a button.
class CTessikFileBrowserView final : public ui::CTreeView {
 public:
  /// `extensions` are without dots and parted by commas. With none, every file is shown.
  explicit CTessikFileBrowserView(CStringView extensions);

  /// Sets the soft-key bar and the receiver of the choice for the next time that the browser is shown.
  void Prepare(Id soft_keys, FileChosenCallback on_chosen);

 private:
  struct Record {
    CString path;
    bool is_folder;
  };

  enum class Reading { FirstEntry, Everything };

  void Rebuild();
  bool Accepts(const platform::FolderEntry& entry) const;
  void Fill(ui::HTREEITEM folder, Reading reading);
  void ForgetChildren(ui::HTREEITEM parent);
  void ExpandLazily(ui::HTREEITEM item);

  void SetExpanded(ui::HTREEITEM item, bool expanded);
  void ToggleEmptyFolder(ui::HTREEITEM item);
  void RefreshIcon(ui::HTREEITEM item);
  void RefreshSoftKey();
  void SetSoftKey(bool closes);

  void OnOpen();
  void OnCancel();
  void UpdateEmptyFolderFlag();
  void ActOnItem(ui::HTREEITEM item);
  void ReportChoice(const std::optional<CString>& path);

  uint32_t PreCreateWindow(uint32_t style) override;
  bool OnCreate() override;
  void OnActivateView(bool activated) override;
  bool PreTranslateMessage(const ui::Message& message) override;
  bool OnKeyDown(ui::VirtualKey key, uint32_t flags) override;
  bool OnLButtonDown(CPoint point) override;
  bool OnLButtonDblClk(CPoint) override { return true; }

  const CString m_extensions;
  std::map<ui::HTREEITEM, Record> m_records;
  FileChosenCallback m_onChosen;
  Id m_softKeys = bar::kOpenExit;
  bool m_emptyFolderSelected = false;
};

}  // namespace qv::app
