// Opens the input as a document and replays its first pages twice, on a fiber that is aborted if it takes
// long.

#include <cstdlib>

#include "limited_fiber.h"
#include "pdf/content/dl_representation_cache.h"
#include "pdf/content/function_evaluator.h"
#include "pdf/content/trace_consumer.h"
#include "pdf/document/page_geometry.h"
#include "pdf/document/page_tree.h"
#include "pdf/document/prepare.h"
#include "pdf/security/authentication.h"

namespace qv::pdf {
namespace {

constexpr int32_t kMaxPages = 4;
constexpr int kMaxTurns = 5000;

/// Outside the fiber, whose stack an abort leaves without running destructors.
std::string first_trace;
std::string second_trace;

class FuzzConsumer final : public test::TraceConsumer {
 public:
  using TraceConsumer::TraceConsumer;

  void DrawShading(const store::Object& shading) override {
    AppContext& ctx = shading.Context();
    content::FunctionEvaluator function(
        ctx, content::MakeFunction(ctx, shading.AsDictionary().GetDictionary("Function")));
    MemoryBuffer<> outputs(ctx, function.OutputCount());
    for (const uint8_t input : {0, 100, 255}) {
      function.Evaluate(outputs.data(), 1, &input, 0);
      Log(store::ByteSpan(outputs));
    }
  }
};

/// False when the replay ran out of something, as the other one need not.
bool Replay(content::DisplayList& list, std::string& trace) {
  trace.clear();
  const std::optional<ErrorRecord> error =
      Try(list.Context(), [&] { FuzzConsumer(list.Context(), trace).Play(list); });
  return error != RuntimeCode::OutOfMemory && error != RuntimeCode::StackExhausted;
}

void FuzzPage(store::DocumentStore& store, int32_t index) {
  document::PreparePage(store, index);
  const store::Dictionary page = document::GetPage(store, index);
  test::DeviceSpaces spaces;
  document::PageDisplayList list(store.Context(), page, spaces);
  if (Replay(list, first_trace) && Replay(list, second_trace) && first_trace != second_trace) std::abort();
  document::GetPageGeometry(page);
}

void FuzzDocument(AppContext& ctx, data_io::ByteSpan file) {
  store::DocumentStore store(ctx, New<data_io::RawDataStore>(ctx, file));
  if (!security::AuthenticateDocument(store, security::kStandardHandlerName, "owner")) return;
  const int32_t count = std::min(document::GetPageCount(store), kMaxPages);
  for (int32_t index = 0; index < count; ++index) Try(ctx, [&] { FuzzPage(store, index); });
}

void Fuzz(AppContext& ctx, data_io::ByteSpan file) {
  fuzz::RunOnLimitedFiber(ctx, kMaxTurns, [&] { FuzzDocument(ctx, file); });
}

}  // namespace
}  // namespace qv::pdf

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CTessikAppBase host;
  static qv::AppContext ctx(host);
  qv::pdf::Fuzz(ctx, {data, size});
  if (ctx.Budget().BytesInUse() != 0) std::abort();
  return 0;
}
