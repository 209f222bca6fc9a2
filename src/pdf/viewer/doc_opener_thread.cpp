/*
 * Carries an opening from reading the structure to handing over the store, and reports an error or
 * a failed unlocking to the host. Reading and each password check run under a time limit, while
 * waiting for the user does not count towards it.
 */
#include "pdf/viewer/doc_opener_thread.h"

#include <cstring>

#include "pdf/security/authentication.h"
#include "runtime/time_limit.h"

namespace qv::pdf::viewer {
namespace {

using security::kStandardHandlerName;

bool Authenticate(store::DocumentStore& store, std::string_view password) {
  bool accepted = false;
  RunWithTimeLimit(store.Context(),
                   [&] { accepted = security::AuthenticateDocument(store, kStandardHandlerName, password); });
  return accepted;
}

}  // namespace

void DocOpenerThread::Run() {
  AppContext& ctx = Context();
  bool unlocked = false;
  const auto error = Try(ctx, [&] {
    Owned<store::DocumentStore> store;
    RunWithTimeLimit(ctx, [&] { store = New<store::DocumentStore>(ctx, document_.source_); });
    unlocked = Unlock(*store);
    if (unlocked) document_.DocumentOpened(std::move(store));
  });
  // An error that the host raises from `OnDocumentOpened` ends up here too, even though the
  // document was unlocked.
  if (error || !unlocked) document_.Host().OnOpenFailed(error);
}

bool DocOpenerThread::Unlock(store::DocumentStore& store) {
  if (Authenticate(store, "")) return true;

  CTessikDocBase& host = document_.Host();
  if (store.SecurityFilterName() != kStandardHandlerName) {
    host.ReportError(CTessikDocBase::ErrorKind::UnsupportedSecurityHandler, 0);
    return false;
  }
  for (int32_t attempts = 1;; ++attempts) {
    MemoryBuffer<char> typed(Context());
    // Declared after the buffer, so it runs before the buffer is freed, on every way out of a
    // round.
    const Finally wipe([&] {
      if (!typed.empty()) explicit_bzero(typed.data(), typed.size());
    });
    if (host.RequestPassword(typed)) return false;
    const std::string_view password(typed.begin(), std::ranges::find(typed, '\0'));
    if (Authenticate(store, password)) return true;
    if (!host.OnPasswordRejected(attempts)) return false;
  }
}

}  // namespace qv::pdf::viewer
