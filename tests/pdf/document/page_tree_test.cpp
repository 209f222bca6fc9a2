#include "pdf/document/page_tree.h"

#include "pdf/document/name_tree.h"
#include "pdf/document/page_geometry.h"
#include "pdf/store/store_testing.h"

namespace qv::pdf::document {
namespace {

using store::Array;
using store::Dictionary;
using store::Reference;
using test::PdfBuilder;
using test::PdfRef;
using test::TestDocument;

using PageTreeTest = store::StoreTest;

TEST_F(PageTreeTest, FindsPagesByIndexAndBack) {
  PdfBuilder pdf;
  const PdfRef inner = pdf.Reserve();
  const auto kid = [&](PdfRef parent, const char* type) {
    return pdf.Add("<< /Parent " + parent + type + " >>");
  };
  const PdfRef pages[] = {kid(pdf.kPages, " /Type /Page"), kid(inner, ""),
                          kid(inner, " /Type /Page /Count 7"), kid(inner, ""), kid(pdf.kPages, "")};
  const PdfRef stranger = kid(pdf.kPages, " /Type /Template");
  const PdfRef orphan = kid(inner, "");
  pdf.Set(inner, "<< /Parent 2 0 R /Count 3 /Kids [" + pages[1] + " " + pages[2] + " " + pages[3] + "] >>");
  pdf.Set(pdf.kPages, "<< /Resources << /Root true >> /Count 5 /Kids [" + pages[0] + " " + stranger + " " +
                          inner + " " + pages[4] + "] >>");
  TestDocument document(ctx, pdf);

  ASSERT_EQ(GetPageCount(document), 5);
  for (int32_t i = 0; i < 5; ++i) {
    const Reference page{pages[i].number, 0};
    EXPECT_EQ(PageRefByIndex(document, i), page);
    EXPECT_EQ(GetPageIndex(document, page), i);
    EXPECT_TRUE(GetInheritedDictionary(GetPage(document, i), "Resources")->Has("Root"));
  }
  EXPECT_EQ(ErrorOf([&] { GetPage(document, 5); }), kMalformed);
  EXPECT_EQ(ErrorOf([&] { GetPage(document, -1); }), kMalformed);
  EXPECT_EQ(ErrorOf([&] { GetPageIndex(document, {orphan.number, 0}); }), kMalformed);
}

TEST_F(PageTreeTest, FindsPagesAndTheirIndicesAfterEachPurge) {
  // Three levels, as many writers make them, with pages between the nodes.
  PdfBuilder pdf;
  std::vector<Reference> pages;
  const auto page_under = [&](PdfRef parent) {
    const PdfRef page = pdf.Add("<< /Type /Page /Parent " + parent + " >>");
    pages.push_back({page.number, 0});
    return page.Text() + " ";
  };
  std::string root_kids = page_under(pdf.kPages);
  for (int i = 0; i < 3; ++i) {
    const PdfRef middle = pdf.Reserve();
    std::string middle_kids;
    for (int j = 0; j < 4; ++j) {
      const PdfRef lower = pdf.Reserve();
      std::string lower_kids;
      for (int k = 0; k < 25; ++k) lower_kids += page_under(lower);
      pdf.Set(lower, "<< /Type /Pages /Parent " + middle + " /Count 25 /Kids [" + lower_kids + "] >>");
      middle_kids += lower.Text() + " ";
    }
    pdf.Set(middle, "<< /Type /Pages /Parent 2 0 R /Count 100 /Kids [" + middle_kids + "] >>");
    root_kids += middle.Text() + " " + page_under(pdf.kPages);
  }
  pdf.Set(pdf.kPages, "<< /Type /Pages /Count 304 /Kids [" + root_kids + "] >>");
  TestDocument document(ctx, pdf);

  ASSERT_EQ(pages.size(), 304u);
  for (int32_t step = 0, i = 0; step < 304; ++step, i = (i + 113) % 304) {
    ctx.PurgeCaches();
    EXPECT_EQ(PageRefByIndex(document, i), pages[i]) << i;
    ctx.PurgeCaches();
    EXPECT_EQ(GetPageIndex(document, pages[i]), i) << i;
  }
  EXPECT_EQ(ErrorOf([&] { GetPage(document, 304); }), kMalformed);
}

TEST_F(PageTreeTest, CirclesEndInErrors) {
  PdfBuilder pdf;
  pdf.Set(pdf.kPages, "<< /Count 1 /Kids [2 0 R] /Parent 2 0 R /Limits [(a) (z)] >>");
  TestDocument document(ctx, pdf);
  const Dictionary node = document.GetDictionary(pdf.kPages);
  EXPECT_EQ(ErrorOf([&] { GetPage(document, 0); }), RuntimeCode::StackExhausted);
  EXPECT_EQ(ErrorOf([&] { LookupNameTree(node, store::AsBytes("m")); }), RuntimeCode::StackExhausted);
  EXPECT_EQ(ErrorOf([&] { GetPageIndex(document, {2, 0}); }), kMalformed);
  EXPECT_EQ(ErrorOf([&] { GetInheritedAttribute(node, "Rotate"); }), kMalformed);
}

TEST_F(PageTreeTest, GeometryCropsAndTurnsThePage) {
  constexpr FixedRect kLetter{0_fx, 0_fx, 612_fx, 792_fx};
  constexpr Matrix kClockwise{0_fx, -1_fx, 1_fx, 0_fx, 0_fx, 612_fx};
  const auto at = [](int64_t x, int64_t y) {
    return WidePoint{WideFixed::FromInt(x), WideFixed::FromInt(y)};
  };
  const std::tuple<const char*, FixedRect, Matrix, WidePoint> cases[] = {
      {"<<>>", kLetter, {}, {}},
      {"<< /MediaBox [612 792 0 0] /Rotate 90 >>", kLetter, kClockwise, {}},
      {"<< /Rotate 450.0 >>", kLetter, kClockwise, {}},
      {"<< /Parent << /Rotate -90 >> >>", kLetter, {0_fx, 1_fx, -1_fx, 0_fx, 792_fx, 0_fx}, {}},
      {"<< /CropBox [10 20 700 100] /Rotate 180 >>",
       {0_fx, 0_fx, 602_fx, 80_fx},
       {-1_fx, 0_fx, 0_fx, -1_fx, 602_fx, 80_fx},
       at(10, 20)},
      // A box of no area is no box.
      {"<< /MediaBox [] /Rotate 90 >>", kLetter, kClockwise, {}},
      {"<< /MediaBox [0 0 0 0] /CropBox [0 0 300 400] >>", {0_fx, 0_fx, 300_fx, 400_fx}, {}, {}},
      {"<< /MediaBox [0 0 612 0] >>", kLetter, {}, {}},
      {"<< /MediaBox [5 0 5 792] >>", kLetter, {}, {}},
      {"<< /Parent << /MediaBox [0 0 0 0] >> /CropBox [0 0 612 792] >>", kLetter, {}, {}},
      {"<< /MediaBox [-612 -792 0 0] >>", kLetter, {}, at(-612, -792)},
      // Boxes keep their value however far they lie.
      {"<< /MediaBox [0 52017 612 52809] >>", kLetter, {}, at(0, 52'017)},
      {"<< /MediaBox [-1 -2147483001 611 -2147482209] >>", kLetter, {}, at(-1, -2'147'483'001)},
      {"<< /MediaBox [0 0 100000 100000] /CropBox [80017 33617 80629 34409] /Rotate 90 >>", kLetter,
       kClockwise, at(80'017, 33'617)},
  };
  for (const auto& [source, box, matrix, origin] : cases) {
    const Dictionary page(Parse(source));
    const PageGeometry geometry = GetPageGeometry(page);
    EXPECT_EQ(geometry.box, box) << source;
    EXPECT_EQ(geometry.matrix, matrix) << source;
    EXPECT_EQ(geometry.origin, origin) << source;
    EXPECT_EQ(GetPageOrigin(page), origin) << source;
  }
  EXPECT_TRUE(GetPageGeometry(Dictionary(Parse("<< /CropBox [700 0 800 100] >>"))).box.IsEmpty());
  for (const char* source :
       {"<< /Rotate 45 >>", "<< /Rotate 90.5 >>", "<< /Rotate /N >>", "<< /MediaBox 1 >>"}) {
    EXPECT_EQ(ErrorOf([&] { GetPageGeometry(Dictionary(Parse(source))); }), kMalformed) << source;
  }
  // A rectangle of the page, such as an annotation's, is seen from the same origin.
  EXPECT_EQ(ReadPageRect(Array(Parse("[612 52809 -3 52017]")), at(0, 52'017)),
            (FixedRect{-3_fx, 0_fx, 612_fx, 792_fx}));
}

TEST_F(PageTreeTest, NameTreesFollowLimitsAsUnsignedBytes) {
  const Dictionary tree(Parse(R"(<< /Kids [
      << /Limits [(a) (c)] /Names [(b) 2 (a) 1] >>
      << /Limits [(c) (\351)] /Kids [<< /Limits [(c) (\351)] /Names [(c) 3 (z) 4 (\351) 5] >>] >>] >>)"));
  const std::pair<const char*, const char*> cases[] = {{"a", "1"},    {"z", "4"},   {"\351", "5"},
                                                       {"c", "null"}, {"", "null"}, {"\351a", "null"}};
  for (const auto& [key, value] : cases)
    EXPECT_EQ(Spell(LookupNameTree(tree, store::AsBytes(key))), value) << key;
}

TEST_F(PageTreeTest, FibersReadEachKidOfAFlatTreeOnceAndKeepOnlyItsCount) {
  constexpr int32_t kPages = 10'000;
  PdfBuilder pdf;
  const int32_t first = pdf.AddBarePage("").number;
  for (int32_t i = 1; i < kPages; ++i) pdf.AddBarePage("");
  const auto file = New<store::CountingStore>(ctx, pdf.Build());
  store::DocumentStore document(ctx, file);

  const auto find_last = [&] { EXPECT_EQ(PageRefByIndex(document, kPages - 1).number, first + kPages - 1); };
  const ThreadHandle fibers[] = {test::StartFiber(ctx, find_last), test::StartFiber(ctx, find_last)};
  test::PumpUntilIdle(ctx);
  EXPECT_LT(ctx.Budget().BytesInUse(), 50u * kPages);

  file->requests = 0;
  EXPECT_EQ(PageRefByIndex(document, 9'000).number, first + 9'000);
  EXPECT_EQ(GetPageIndex(document, {first + 8'000, 0}), 8'000);
  EXPECT_LT(file->requests, 10);
}

}  // namespace
}  // namespace qv::pdf::document
