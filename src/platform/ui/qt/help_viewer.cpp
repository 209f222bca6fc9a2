#include "platform/ui/help_viewer.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>

#include "platform/ui/qt/convert.h"
#include "platform/ui/qt/screen.h"
#include "platform/ui/qt/theme.h"

namespace platform::ui {
namespace {

/// A reader of the pages in one folder. It belongs to the screen, so it goes when the program does; closing
/// it only hides it.
class HelpViewer final : public QTextBrowser {
 public:
  explicit HelpViewer(QWidget& screen) : QTextBrowser(&screen) {
    setWindowFlag(Qt::Window);
    setObjectName("help");
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(qt::theme::Margin());
    document()->setIndentWidth(2 * qt::theme::Margin());
    connect(this, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(documentTitle()); });
  }

  /// The folder whose pages may be shown.
  void SetFolder(const QString& folder) { m_folder = folder; }

 private:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
      close();
      // Handing the keyboard back is the desktop's choice otherwise, and not every desktop makes it.
      if (parentWidget()->isVisible()) parentWidget()->activateWindow();
    } else {
      QTextBrowser::keyPressEvent(event);
    }
  }

  void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override {
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).absolutePath() == m_folder) {
      QTextBrowser::doSetSource(url, type);
    }
  }

  QString m_folder;
};

QPointer<HelpViewer> shown_viewer;

}  // namespace

bool ShowHelpViewer(CStringView path, CStringView anchor) {
  const QFileInfo page(ToQt(path));
  if (!page.isFile() || !page.isReadable()) return false;
  QUrl url = QUrl::fromLocalFile(page.absoluteFilePath());
  url.setFragment(ToQt(anchor));

  Screen& screen = Screen::Get();
  if (!shown_viewer) shown_viewer = new HelpViewer(screen);
  shown_viewer->SetFolder(page.absolutePath());
  shown_viewer->setGeometry(screen.geometry());
  shown_viewer->setSource(url);
  shown_viewer->show();
  shown_viewer->raise();
  shown_viewer->activateWindow();
  return true;
}

}  // namespace platform::ui
