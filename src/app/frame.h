// The main window, which holds whichever view is shown, and the messages that it takes.
#pragma once

#include <vector>

#include "app/classic_slider_wnd.h"
#include "app/classic_tool_bar.h"
#include "app/frame_base.h"
#include "app/recent_files.h"
#include "app/settings.h"
#include "app/view_manager.h"
#include "platform/ui/frame_window.h"

namespace qv::app {

class CTessikDialog;
class CTessikDoc;

/// To the frame: open the file that a second instance has handed over.
inline constexpr ui::MessageId kOpenPendingFileMessage = ui::WM_APP + 1;
/// To the frame: whether the document that is being shown has an outline.
inline constexpr ui::MessageWith<bool> kHasOutlineMessage{ui::WM_USER + 11};
/// To the frame: show the folder browser.
inline constexpr ui::MessageId kBrowseMessage = ui::WM_USER + 12;

/// The main window: the soft keys, the toolbar and the split pane around whichever view is shown. Files that
/// the user chooses, or that a second instance hands over, are opened from here.
class CTessikFrame final : public ui::CFrameWnd, public CTessikViewManager, public CTessikFrameBase {
 public:
  explicit CTessikFrame(AppContext& ctx);

  /// The frame of one of the shell's views.
  static CTessikFrame& Of(ui::CView& view) { return static_cast<CTessikFrame&>(view.GetParentFrame()); }

  CClassicToolBar& GetToolBar() { return m_toolBar; }
  CClassicSliderWnd& GetSplitPane() { return m_splitPane; }
  RecentFiles& GetRecentFiles() { return m_recentFiles; }
  CTessikSettings& GetSettings() { return m_settings; }

  /// Shows a soft-key bar, translated. Returns false when there is no such bar.
  bool SetMenuBar(Id bar);
  void ShowToolBar() override;

  /// Shows the page view and opens the path, which goes first among the recent files once it has opened. A
  /// failure leaves the present document shown. Returns whether the file opened.
  bool OpenFile(const CString& path);
  /// Whether a document is shown.
  bool HasDocument() const;

  /// Hides the bars and shows the folder browser with the given soft keys.
  void ShowFileBrowser(Id soft_keys, FileChosenCallback on_chosen);

  /// Runs the Recent Files dialog and returns its result.
  int ShowRecentFiles(FileChosenCallback on_chosen);
  /// Until this is called, leaving the Recent Files dialog ends the program.
  void AllowCancellingRecentFiles() { m_bRecentMayCancel = true; }

  /// Hand-overs are refused until this is called.
  void AcceptHandOvers() { m_bHandOverBlocked = false; }

  /// A handed-over file waits for the dialogs to close and for any opening to end. Each calls this when it
  /// has.
  void ResumeHandOver();

  /// Refuses hand-overs meanwhile.
  Id MessageBox(CStringView text, CStringView caption, uint32_t type) override;

  /// Tells the user if a typed page number lies outside the document, and returns whether it lies inside.
  bool CheckPageNumber(int page, int page_count);

 private:
  friend class CTessikDialog;

  CTessikDoc& GetDocument() const;
  void CreateToolBar();
  void SendToPageView(Id command);
  void OnFileChosenFromFrame(const std::optional<CString>& path);
  void OnOpenPendingFile();

  bool PreTranslateMessage(const ui::Message& message) override;
  bool OnCreate() override;
  void OnPaint(ui::CDC& dc) override;
  void OnSize(CSize client) override;
  void OnTimer(Id) override { RunSchedulerSlice(); }
  void OnActivate(bool active, ui::CWnd* other) override;
  void OnHibernate() override { CompactMemory(); }
  void OnHelp() override;
  void OnInitMenuPopup(std::vector<ui::MenuItem>& items) override;
  void OnCopyData(ui::CWnd* sender, std::span<const uint8_t> data) override;

  CClassicToolBar m_toolBar;
  CClassicSliderWnd m_splitPane;
  RecentFiles m_recentFiles = LoadRecentFiles();
  CTessikSettings m_settings;
  std::vector<CTessikDialog*> m_dialogs;  ///< Those that are running, the innermost last.
  CString m_strPendingPath;
  bool m_bRecentMayCancel = false;
  bool m_bHandOverBlocked = true;
};

}  // namespace qv::app
