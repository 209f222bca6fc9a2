#include "runtime/errors.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "runtime/app_context.h"

namespace qv {

/// The place that a raise returns to. It is a node itself, so that unwinding has a mark to stop at which
/// nobody else can unlink.
class TryFrame final : public Unwindable {
 public:
  explicit TryFrame(UnwindChain& chain)
      : chain_(chain), enclosing_(std::exchange(chain.innermost_frame, this)) {}
  ~TryFrame() override { chain_.innermost_frame = enclosing_; }

  /// Returns whether the body ran to its end. This is the only `setjmp` of the error mechanism, and it has no
  /// local that changes, so nothing anywhere needs to be volatile.
  [[gnu::noinline]] bool Run(FunctionRef<void()> body) {
    if (_setjmp(landing_)) return false;
    body();
    return true;
  }

  [[noreturn]] void UnwindAndJump(ErrorRecord error) {
    error_ = error;
    DestroyNewerNodes();
    _longjmp(landing_, 1);
  }

  ErrorRecord Error() const { return error_; }

 private:
  UnwindChain& chain_;
  TryFrame* enclosing_;
  ErrorRecord error_ = RuntimeCode::OperationFailed;
  std::jmp_buf landing_;
};

void ThrowError(AppContext& ctx, ErrorRecord error) {
  if (TryFrame* frame = ctx.CurrentThread().Chain().innermost_frame) frame->UnwindAndJump(error);
  std::fprintf(stderr, "uncaught error %.*s %d\n", static_cast<int>(error.domain.size()), error.domain.data(),
               error.code);
  std::_Exit(-1);
}

void ThrowError(AppContext& ctx, RuntimeCode code) { ThrowError(ctx, ErrorRecord(code)); }

std::optional<ErrorRecord> TryCatchingAbort(AppContext& ctx, FunctionRef<void()> body) {
  TryFrame frame(ctx.CurrentThread().Chain());
  if (frame.Run(body)) return std::nullopt;
  return frame.Error();
}

std::optional<ErrorRecord> Try(AppContext& ctx, FunctionRef<void()> body) {
  const std::optional<ErrorRecord> error = TryCatchingAbort(ctx, body);
  if (error && error->Is(RuntimeCode::ThreadAborted)) ThrowError(ctx, *error);
  return error;
}

}  // namespace qv
