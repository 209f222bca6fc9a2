#pragma once

#include <gtest/gtest.h>

#include "pdf/content/trace_consumer.h"
#include "pdf/document/display_lists/dl_representation_cache.h"
#include "pdf/document/page_tree.h"
#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::pdf::content {

class ContentTest : public testing::Test {
 protected:
  /// A piece of content and the trace of its replay.
  struct Case {
    std::string content;
    std::string trace;
  };

  /// A document of one page, and the list of that page, as yet empty.
  struct Page {
    Page(AppContext& ctx, std::string_view file)
        : store(ctx, file), list(ctx, document::GetPage(store, 0), spaces) {}

    test::DeviceSpaces spaces;
    test::TestDocument store;
    document::PageDisplayList list;
  };

  /// The objects of `pdf`, and a page with that content and with `resources`.
  std::string FileWith(std::string_view content) const {
    test::PdfBuilder with_page = pdf;
    with_page.AddPage(content, resources);
    return with_page.Build();
  }

  /// One replay. If it ends with an error, so does the trace: "!2".
  template <class Consumer = test::TraceConsumer>
  std::string Trace(DisplayList& list) {
    std::string trace;
    const std::optional<ErrorRecord> error = Try(ctx, [&] { Consumer(ctx, trace).Play(list); });
    if (error) trace += (trace.empty() ? "!" : " !") + std::to_string(error->code);
    return trace;
  }

  /// The first replay, which parses as it goes; it must be no different from the second.
  template <class Consumer = test::TraceConsumer>
  std::string TraceFile(const std::string& file) {
    Page page(ctx, file);
    const std::string first = Trace<Consumer>(page.list);
    EXPECT_TRUE(Trace<Consumer>(page.list) == first) << "the second replay differs";
    return first;
  }

  void Check(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(TraceFile(FileWith(c.content)), c.trace) << c.content;
  }

  static std::string Repeated(std::string_view text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
  }

  test::TestContext ctx;
  test::PdfBuilder pdf;
  std::string resources;
};

}  // namespace qv::pdf::content
