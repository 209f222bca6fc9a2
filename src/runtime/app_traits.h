// What the library asks of its host: the host's base class, and the traits that bind the two.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/system/clock.h"
#include "platform/system/host_memory.h"
#include "platform/system/program_folder.h"
#include "platform/system/system_fonts.h"

/// The base of whoever hosts the library: the application, the page driver, a test. As it stands it gives the
/// library this machine; a host overrides what it wants otherwise. Nothing here may raise or throw.
class CTessikAppBase {
 public:
  virtual ~CTessikAppBase() = default;

  /// Null when there is no memory. Freed large blocks stay with the host for the next request.
  virtual void* AllocateMemory(size_t size) { return platform::AllocateMemory(size); }
  virtual void FreeMemory(void* block) { platform::FreeMemory(block); }

  virtual std::chrono::nanoseconds Now() { return platform::MonotonicTime(); }

  /// The folder that holds "Resources", with its closing "/".
  virtual std::u16string_view ProgramFolder() { return platform::ProgramFolder(); }

  /// The ICC profile of the screen, alive as long as the host; empty for the phone's own panel.
  virtual std::span<const uint8_t> DisplayProfile() { return {}; }

  /// What draws the Far Eastern fonts that a document does not embed.
  virtual platform::SystemFonts& SystemFonts() { return platform::InstalledFonts(); }

  /// A fiber or a task has become ready, so a host that stopped pumping the scheduler should start again
  /// soon. It may be called on a fiber.
  virtual void OnWorkReady() {}
};

namespace qv {

/// Everything that the library asks of the world outside it.
template <class App>
class DefaultWinCEAppTraits {
 public:
  explicit DefaultWinCEAppTraits(App& app) : app_(app) {}

  void* AllocateMemory(size_t size) const { return app_.AllocateMemory(size); }
  void FreeMemory(void* block) const { app_.FreeMemory(block); }
  std::chrono::nanoseconds Now() const { return app_.Now(); }
  std::u16string_view ProgramFolder() const { return app_.ProgramFolder(); }
  std::span<const uint8_t> DisplayProfile() const { return app_.DisplayProfile(); }
  platform::SystemFonts& SystemFonts() const { return app_.SystemFonts(); }
  void OnWorkReady() const { app_.OnWorkReady(); }

 private:
  App& app_;
};

/// The one place where the library is bound to its host.
using AppTraits = DefaultWinCEAppTraits<CTessikAppBase>;

}  // namespace qv
