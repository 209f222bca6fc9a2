#pragma once

#include <chrono>
#include <functional>
#include <ostream>

#include "runtime/app_context.h"
#include "runtime/matrix.h"
#include "runtime/thread_handle.h"

namespace qv {

void PrintTo(const ErrorRecord& error, std::ostream* out);
void PrintTo(Fixed16_16 value, std::ostream* out);
void PrintTo(const FixedPoint& point, std::ostream* out);
void PrintTo(const FixedRect& rect, std::ostream* out);
void PrintTo(const IntRect& rect, std::ostream* out);
void PrintTo(const Matrix& matrix, std::ostream* out);

namespace test {

/// A host whose clock and heap the test controls.
class TestHost : public CTessikAppBase {
 public:
  void* AllocateMemory(size_t size) override;
  std::chrono::nanoseconds Now() override { return now += clock_step; }
  std::u16string_view ProgramFolder() override { return program_folder; }
  std::span<const uint8_t> DisplayProfile() override { return display_profile; }
  platform::SystemFonts& SystemFonts() override { return *system_fonts; }

  /// Refuses the n-th request from now, counted from 1, and later ones of its size, which are its retries.
  void FailAllocation(size_t n) { requests_until_failure_ = n, refused_size_ = 0; }
  bool AllocationFailed() const { return refused_size_ != 0; }

  std::chrono::nanoseconds now{};
  std::chrono::nanoseconds clock_step = std::chrono::microseconds(1);  ///< Passes at each look at the clock.
  std::u16string program_folder = u"/nonexistent/";
  std::span<const uint8_t> display_profile;
  platform::SystemFonts* system_fonts = &platform::InstalledFonts();

 private:
  size_t requests_until_failure_ = 0;
  size_t refused_size_ = 0;
};

/// A context with the viewer's limits and a `TestHost`. It fails the test if it ends with memory in use, so
/// declare it before everything that it serves.
class TestContext : private TestHost, public AppContext {
 public:
  TestContext();
  ~TestContext() override;

  TestHost& Host() { return *this; }

  /// The bytes in use once the caches and the main thread's arena have given up all they can.
  size_t SettledBytes();
};

/// Starts a fiber that runs the body.
[[nodiscard]] ThreadHandle StartFiber(AppContext& ctx, std::function<void()> body);

/// Pumps until no fiber or task is ready.
void PumpUntilIdle(AppContext& ctx);

/// Runs the body on a fiber to its end, and returns the error that ended it, if one did.
std::optional<ErrorRecord> RunOnFiber(AppContext& ctx, const std::function<void()>& body);

/// Runs the body on a fiber again and again, failing its first allocation, then its second, and so on until
/// it needs no more. Each run must end well or with `OutOfMemory`, and leave no byte behind. Returns how many
/// runs met a failure. The body keeps no owning standard type alive across a library call.
size_t SweepAllocations(TestContext& ctx, const std::function<void()>& body);

}  // namespace test
}  // namespace qv
