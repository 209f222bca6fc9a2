// Drives the viewer without a window, for tests and benchmarks.

#include <cstdio>

#include "data_io/file_data_store.h"
#include "headless/headless_app.h"
#include "page_driver/options.h"
#include "page_driver/ppm_writer.h"
#include "platform/system/utf.h"

namespace page_driver {
namespace {

using namespace qv;
using headless::HeadlessHost;

// kBadUsage also covers a picture that could not be written, not just a command line that makes no
// sense.
enum ExitStatus { kOpened = 0, kNotOpened = 1, kBadUsage = 2 };

// Gives the reason a document did not open. Any error not named here falls through to the last
// text.
const char* Describe(const ErrorRecord& error) {
  if (error.Is(headless::kWrongPassword)) return "wrong password";
  if (error.Is(RuntimeCode::OperationFailed)) return "cannot be read";
  if (error.Is(RuntimeCode::OutOfMemory)) return "needs too much memory";
  if (error.Is(RuntimeCode::Unsupported)) return "uses a feature that is not supported";
  return "damaged, or not a PDF file";
}

std::optional<ErrorRecord> Open(HeadlessHost& host, const Options& options) {
  const std::u16string path = platform::ToUtf16(options.file);
  data_io::StoreRef file;
  // Making the store can raise an error too, so it is caught here and returned like one from the
  // host.
  const auto error = Try(host.Context(), [&] { file = New<data_io::FileDataStore>(host.Context(), path); });
  return error ? error : host.Open(file, options.password);
}

void PrintError(const std::string& subject, const ErrorRecord& error) {
  std::printf("%s error %s %d\n", subject.c_str(), std::string(error.domain).c_str(), error.code);
}

/// Returns false when the picture could not be written.
bool WritePage(HeadlessHost& host, int number, const Options& options, PpmWriter& writer) {
  // With no folder the path is empty and the writer opens no file, but the page is still drawn and
  // its errors are printed. With folder "o", page 3 goes to "o/3.ppm".
  writer.Start(options.out.empty() ? "" : options.out + "/" + std::to_string(number) + ".ppm");
  // A drawing error is printed but does not fail the run: the rows drawn before it are still
  // written. Numbers count from 1 here and from 0 in the viewer, so page 0 never comes from the
  // options, and one past the end is reported as an error.
  if (const auto error = DrawPagePicture(host, number - 1, Fixed16_16::FromDouble(options.scale), writer)) {
    PrintError("page " + std::to_string(number), *error);
  }
  return writer.Finish();
}

bool WritePages(HeadlessHost& host, const Options& options) {
  const int count = options.all_pages ? host.Document().PageInfos().PageCount() : std::ssize(options.pages);
  // One writer serves all the pages, so its block is allocated once and grows only for a wider
  // row.
  PpmWriter writer;
  for (int i = 0; i < count; ++i) {
    if (!WritePage(host, options.all_pages ? i + 1 : options.pages[i], options, writer)) return false;
  }
  return true;
}

void Find(HeadlessHost& host, std::u16string_view text) {
  // Stays at its defaults if an error is raised before the search returns, so "matches 0" is
  // printed after that error.
  headless::SearchResult result;
  const auto error = Try(host.Context(), [&] {
    host.ShowView({});  // A view without pixels spares drawing the page of each match.
    result = host.CountMatches(text);
  });
  if (error) result.error = error;
  for (const auto& [page, unread] : result.unread_pages)
    PrintError("page " + std::to_string(page + 1), unread);
  if (result.error) PrintError("find", *result.error);
  std::printf("matches %d\n", result.match_count);
}

ExitStatus Run(const Options& options) {
  headless::HeadlessApp app;
  // Declared after the app, so it is destroyed first, while the context it refers to still exists.
  HeadlessHost host(app.Context());
  if (const auto error = Open(host, options)) {
    std::fprintf(stderr, "%s: %s\n", options.file.c_str(), Describe(*error));
    return kNotOpened;
  }
  std::printf("pages %d\n", host.Document().PageInfos().PageCount());
  if (!WritePages(host, options)) return kBadUsage;
  if (!options.find.empty()) Find(host, platform::ToUtf16(options.find));
  // Read last, so the peak covers opening, drawing and searching.
  std::printf("peak %zu\n", app.Context().Budget().PeakBytes());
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
