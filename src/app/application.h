// The viewer program: it hosts the library and builds the user interface around it.
#pragma once

#include <chrono>

#include "app/recent_files.h"
#include "platform/ui/application.h"
#include "runtime/app_context.h"

namespace qv::app {

class CTessikFrame;

/// The viewer. It hosts the library, whose context it makes first and destroys last, and builds the user
/// interface. When the viewer runs already, all that it does is hand its command line over as it is
/// destroyed.
class CTessikApp : public ui::CWinApp, public CTessikAppBase {
 public:
  explicit CTessikApp(std::chrono::milliseconds splash_time = std::chrono::milliseconds(2500));
  ~CTessikApp() override;

  CStringView LoadFrameworkString(ui::FrameworkString string) const override;
  std::span<const uint8_t> DisplayProfile() override;
  void OnWorkReady() override;

 private:
  bool InitInstance() override;
  void CreateViews();
  void ShowFirstScreen();
  void ShowStartScreen();
  void OnStartupFileChosen(const std::optional<CString>& path);
  CTessikFrame& GetFrame() const;

  AppContext m_ctx{*this};
  const std::chrono::milliseconds m_splashTime;
  bool m_initInstanceRan = false;
};

}  // namespace qv::app
