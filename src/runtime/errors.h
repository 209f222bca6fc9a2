// How the library raises errors: their records, the families of the runtime, and the calls that raise.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/function_ref.h"

namespace qv {

class AppContext;

inline constexpr std::string_view kRuntimeDomain = "quorvalinth_runtime";

enum class RuntimeCode : int32_t {
  OutOfMemory = 0,
  OperationFailed = 1,  ///< File access or arithmetic overflow.
  Malformed = 2,        ///< Bad data, or an object of the wrong type.
  ThreadAborted = 3,    ///< Travels to the thread's entry whatever lies between.
  StackExhausted = 4,
  Unsupported = 5,
  LimitExceeded = 6,
};

/// An error in flight: a family, named by a string that lives for ever, and a code within it.
struct ErrorRecord {
  constexpr ErrorRecord(std::string_view domain, int32_t code) : domain(domain), code(code) {}
  constexpr ErrorRecord(RuntimeCode code) : ErrorRecord(kRuntimeDomain, static_cast<int32_t>(code)) {}

  constexpr bool Is(const ErrorRecord& other) const { return *this == other; }
  constexpr bool operator==(const ErrorRecord&) const = default;

  std::string_view domain;
  int32_t code;
};

/// Destroys the clean-up nodes made since the running thread's innermost `Try` and returns from that `Try`.
/// With no `Try` to return from, the program ends with exit code -1.
[[noreturn, gnu::cold]] void ThrowError(AppContext& ctx, ErrorRecord error);
[[noreturn, gnu::cold]] void ThrowError(AppContext& ctx, RuntimeCode code);

/// Raises `Malformed` unless the condition holds.
inline void Require(AppContext& ctx, bool well_formed) {
  if (!well_formed) ThrowError(ctx, RuntimeCode::Malformed);
}

/// Runs the body and returns the error that ended it, if one did. The abort of the running thread is never
/// returned: it is passed on.
///
///     auto error = Try(ctx, [&] { program = New<CFF>(ctx, stream); });
///     if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx, *error);
std::optional<ErrorRecord> Try(AppContext& ctx, FunctionRef<void()> body);

/// As `Try`, but returns an abort too. For the places where a stack ends: a thread's entry, the pump, and a
/// call from code that no raise may cross.
std::optional<ErrorRecord> TryCatchingAbort(AppContext& ctx, FunctionRef<void()> body);

}  // namespace qv
