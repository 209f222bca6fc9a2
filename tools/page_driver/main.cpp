// Drives the library without a window, for tests and benchmarks.

#include <cstdio>

#include "data_io/file_data_store.h"
#include "page_driver/options.h"
#include "pdf/document/page_tree.h"
#include "pdf/document/prepare.h"
#include "pdf/security/authentication.h"
#include "platform/system/utf.h"

namespace page_driver {
namespace {

using namespace qv;

enum ExitStatus { kOpened = 0, kNotOpened = 1, kBadUsage = 2 };

constexpr ErrorRecord kWrongPassword{"page_driver", 0};

const char* Describe(const ErrorRecord& error) {
  if (error.Is(kWrongPassword)) return "wrong password";
  if (error.Is(RuntimeCode::OperationFailed)) return "cannot be read";
  if (error.Is(RuntimeCode::OutOfMemory)) return "needs too much memory";
  if (error.Is(RuntimeCode::Unsupported)) return "uses a feature that is not supported";
  return "damaged, or not a PDF file";
}

/// Like a user, tries the password only when the document does not open without one.
void Authenticate(pdf::store::DocumentStore& store, std::string_view password) {
  using namespace pdf::security;
  if (AuthenticateDocument(store, kStandardHandlerName, "")) return;
  if (store.SecurityFilterName() != kStandardHandlerName)
    ThrowError(store.Context(), RuntimeCode::Unsupported);
  if (!AuthenticateDocument(store, kStandardHandlerName, password))
    ThrowError(store.Context(), kWrongPassword);
}

ExitStatus Run(const Options& options) {
  CTessikAppBase host;
  AppContext ctx(host);
  ctx.Budget().SetLimits(kViewerLimits);

  const std::u16string path = platform::ToUtf16(options.file);
  const auto error = Try(ctx, [&] {
    pdf::store::DocumentStore store(ctx, New<data_io::FileDataStore>(ctx, path));
    Authenticate(store, options.password);
    pdf::document::PreparePage(store, 0);
    std::printf("pages %d\n", pdf::document::GetPageCount(store));
  });
  if (error) {
    std::fprintf(stderr, "%s: %s\n", options.file.c_str(), Describe(*error));
    return kNotOpened;
  }
  std::printf("peak %zu\n", ctx.Budget().PeakBytes());
  return kOpened;
}

}  // namespace
}  // namespace page_driver

int main(int argc, char** argv) {
  const auto options = page_driver::ParseOptions({argv + 1, argv + argc});
  if (options) return page_driver::Run(*options);
  std::fprintf(stderr, "%s\n", page_driver::kUsage.data());
  return page_driver::kBadUsage;
}
