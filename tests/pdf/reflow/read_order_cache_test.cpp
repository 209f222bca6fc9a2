/*
 * Tests finding a page's index through its parent's /Kids, and the refusal of pages that cannot be
 * found that way. The fixture builds a two-node tree, whose last page is the one that resolves.
 */
#include "pdf/reflow/read_order_cache.h"

#include <gtest/gtest.h>

#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::pdf::reflow {
namespace {

using test::PdfBuilder;
using test::PdfRef;

/// A tree of two nodes, with ten pages and with three.
class ReadOrderCache : public testing::Test {
 protected:
  ReadOrderCache() {
    // The order counts: AddNode overwrites last_page, which has to end up in the second node.
    const PdfRef first = AddNode(10);
    second = AddNode(3);
    pdf.Set(PdfBuilder::kPages, "<< /Type /Pages /Count 13 /Kids [" + first + " " + second + "] >>");
  }

  PdfRef AddNode(int page_count) {
    // Reserved first, because the pages name their parent before it is written.
    const PdfRef node = pdf.Reserve();
    std::string kids;
    for (int i = 0; i < page_count; ++i) {
      last_page = pdf.Add("<< /Type /Page /Parent " + node + " >>");
      kids += last_page + " ";
    }
    pdf.Set(node, "<< /Type /Pages /Parent " + PdfBuilder::kPages + " /Count " + std::to_string(page_count) +
                      " /Kids [" + kids + "] >>");
    return node;
  }

  test::TestContext ctx;
  PdfBuilder pdf;
  PdfRef second{};
  PdfRef last_page{};
};

TEST_F(ReadOrderCache, ResolvesAPageAndBuildsNoEntry) {
  test::TestDocument document(ctx, pdf);
  // Ten pages in the first node and two siblings come before it: 10 + 2 = 12.
  EXPECT_EQ(PageIndexFromKids(document, document.GetDictionary(last_page)), 12);
  EXPECT_FALSE(RORepresentationCache(document).Lookup(document.Get(last_page)));
}

TEST_F(ReadOrderCache, RefusesAPageThatIsNotAmongItsParentsKids) {
  // In turn: a parent that does not list the page, no parent, and a parent whose /Kids holds a
  // number.
  const PdfRef strays[] = {pdf.Add("<< /Type /Page /Parent " + second + " >>"), pdf.Add("<< /Type /Page >>"),
                           pdf.Add("<< /Type /Page /Parent << /Kids [7] >> >>")};
  test::TestDocument document(ctx, pdf);
  RORepresentationCache cache(document);
  for (PdfRef page : strays) {
    EXPECT_EQ(Try(ctx, [&] { cache.Lookup(document.Get(page)); }), ErrorRecord(RuntimeCode::Malformed));
  }
}

}  // namespace
}  // namespace qv::pdf::reflow
