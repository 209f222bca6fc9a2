/*
 * Checks that pages are found by index, and indices by page, in files that PdfBuilder writes in
 * memory, and also covers inherited attributes, page boxes and name trees. Since kids name their
 * parent and the parent lists its kids, a test reserves the number of a node, adds the kids and
 * sets the node last; the root of the page tree is object 2. Several tests feed in trees with
 * wrong Counts, circles or repeated kids. Others bound the bytes, requests or memory that a lookup
 * may take, so a change that keeps the answers but reads more can fail here.
 */
#include "pdf/document/page_tree.h"

#include <cstring>
#include <map>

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

// The five pages lie on two levels: index 0 under the root, 1 to 3 under the inner node, 4 under
// the root again.
TEST_F(PageTreeTest, FindsPagesByIndexAndBack) {
  PdfBuilder pdf;
  const PdfRef inner = pdf.Reserve();
  const auto kid = [&](PdfRef parent, const char* type) {
    return pdf.Add("<< /Parent " + parent + type + " >>");
  };
  // Three of these have no Type and still count as pages. The third has a stray Count of 7, which
  // must not make a node of it or shift the indices after it.
  const PdfRef pages[] = {kid(pdf.kPages, " /Type /Page"), kid(inner, ""),
                          kid(inner, " /Type /Page /Count 7"), kid(inner, ""), kid(pdf.kPages, "")};
  // Stands among the root's kids between the first page and the inner node, yet takes no index:
  // index 1 is the inner node's first page.
  const PdfRef stranger = kid(pdf.kPages, " /Type /Template");
  // Names the inner node as its parent, but that node does not list it, so asking for its index
  // has to raise.
  const PdfRef orphan = kid(inner, "");
  pdf.Set(inner, "<< /Parent 2 0 R /Count 3 /Kids [" + pages[1] + " " + pages[2] + " " + pages[3] + "] >>");
  // Count is 1 + 3 + 1, without the stranger. Only the root has Resources, so each page, one or
  // two levels down, must inherit them.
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

// The root holds a page, then three times a middle node of 4 x 25 pages and one more page: 1 + 3 x
// 101 = 304.
TEST_F(PageTreeTest, FindsPagesAndTheirIndicesAfterEachPurge) {
  // Three levels, as many writers make them, with pages between the nodes.
  PdfBuilder pdf;
  std::vector<Reference> pages;
  // Also records the page, so the calls must come in reading order for the place in the vector to
  // be the page's index.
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
  // 113 and 304 have no common factor, so the 304 steps visit each index once, and in leaps: 0,
  // 113, 226, 35 and so on. Neighbouring lookups thus seldom share a node.
  for (int32_t step = 0, i = 0; step < 304; ++step, i = (i + 113) % 304) {
    ctx.PurgeCaches();
    EXPECT_EQ(PageRefByIndex(document, i), pages[i]) << i;
    // Purged again here, so that the way back from page to index cannot lean on what the lookup
    // just before left in the caches.
    ctx.PurgeCaches();
    EXPECT_EQ(GetPageIndex(document, pages[i]), i) << i;
  }
  EXPECT_EQ(ErrorOf([&] { GetPage(document, 304); }), kMalformed);
}

TEST_F(PageTreeTest, ReachesAPageOfAFlatTreeByItsPathAlone) {
  constexpr int32_t kPages = 2'000;
  PdfBuilder pdf;
  std::vector<int32_t> numbers;
  for (int32_t i = 0; i < kPages; ++i) numbers.push_back(pdf.AddBarePage("").number);
  const std::string file = pdf.Build();

  // A new document for each direction, so that the last page is also asked for first, with nothing
  // learned from earlier pages.
  for (const bool from_the_end : {false, true}) {
    TestDocument document(ctx, file);
    ASSERT_EQ(GetPageCount(document), kPages);
    // Takes 21 pages, at 0, 97 and so on up to 1940, or from 1999 down to 59.
    for (int32_t step = 0; step < kPages; step += 97) {
      const int32_t i = from_the_end ? kPages - 1 - step : step;
      // Taken after the page count was asked for, so its reading is not charged. The limit below
      // holds for both lookups together.
      const int64_t before = document.BytesRead();
      ASSERT_EQ(PageRefByIndex(document, i), (Reference{numbers[i], 0})) << i;
      ASSERT_EQ(GetPageIndex(document, {numbers[i], 0}), i) << i;
      // The root's Kids and the page itself, not the pages before it.
      EXPECT_LT(document.BytesRead() - before, std::ssize(file) / 10) << i;
    }
    EXPECT_EQ(ErrorOf([&] { PageRefByIndex(document, kPages); }), kMalformed);
  }
}

TEST_F(PageTreeTest, TreesThatLieAnswerAsTheirKidsAreWhicheverPageIsAskedFirst) {
  // Pages a to e, and a node of b and c; "T" is a kid that is neither, "-" an index that no kid holds.
  struct Case {
    // One letter for each kid of the root, where N is the node; the same letter may come twice.
    const char* root_kids;
    // The Count that the root claims, true or not.
    int count;
    const char* pages;  ///< The page at each index from 0 on.
  };
  // Take "a N e" with a Count of 3. There are three kids for three pages, so index 2 is taken to
  // be the third kid, e. Index 1 falls on the node and gives its first page, b. Index 3 lies past
  // the kids, so the pages are counted as a, b, c, e, and e is the answer again.
  const Case cases[] = {
      {"a b c", 3, "abc-"},
      {"a b c", 5, "abc-"},     // A Count too large: the kids are counted.
      {"a b c d", 2, "abcd-"},  // Too small.
      // A node where the Count has a page is looked into; each page stands for its own index; past the
      // kids, they are counted.
      {"a N e", 3, "abee"},
      {"a N e d", 4, "abedd-"},
      {"a T b", 3, "abb-"},  // A kid that is neither holds no page.
      {"N N", 2, "bcbc-"},   // Nodes alone: a walk.
  };
  for (const Case& c : cases) {
    PdfBuilder pdf;
    std::map<char, PdfRef> kids;
    const PdfRef node = pdf.Reserve();
    // All six kids are written for each case, listed by the root or not. The Name entry is what
    // tells later which page was found.
    for (const char name : std::string_view("abcdeT")) {
      const PdfRef parent = name == 'b' || name == 'c' ? node : pdf.kPages;
      kids[name] = pdf.Add("<< /Type /" + std::string(name == 'T' ? "Template" : "Page") + " /Parent " +
                           parent + " /Name /" + name + " >>");
    }
    pdf.Set(node, "<< /Type /Pages /Parent 2 0 R /Count 2 /Kids [" + kids['b'] + " " + kids['c'] + "] >>");
    kids['N'] = node;
    std::string root_kids;
    for (const char name : std::string_view(c.root_kids)) {
      if (name != ' ') root_kids += kids[name] + " ";
    }
    pdf.Set(pdf.kPages,
            "<< /Type /Pages /Count " + std::to_string(c.count) + " /Kids [" + root_kids + "] >>");
    const std::string file = pdf.Build();
    // An index without a page raises inside ErrorOf before the name is assigned, so "-" stays.
    const auto page_at = [&](TestDocument& document, int32_t i) {
      std::string name = "-";
      ErrorOf([&] { name = GetPage(document, i).GetName("Name").Text(); });
      return name;
    };
    // The expected string may reach past the last page, so its length, not the Count, says how
    // many indices are asked.
    const auto size = static_cast<int32_t>(std::strlen(c.pages));
    // What the first lookup learns about the tree could sway later ones, so both orders start from
    // a new document and must give the same string.
    for (const bool backwards : {false, true}) {
      TestDocument document(ctx, file);
      // No page and no failure is spelled "?", so an index left out would show.
      std::string found(size, '?');
      for (int32_t step = 0; step < size; ++step) {
        const int32_t i = backwards ? size - 1 - step : step;
        found[i] = page_at(document, i)[0];
      }
      EXPECT_EQ(found, c.pages) << c.root_kids << " / " << c.count << (backwards ? " backwards" : "");
    }
  }
}

// Three files with repeated kids: two whose Count is too large for the objects they have, where
// the kids are walked and each page counts once, and one whose Count is believed.
TEST_F(PageTreeTest, CountsNoMorePagesThanObjectsAndEachPageOnce) {
  const auto times = [](int n, PdfRef ref) {
    std::string refs;
    for (int i = 0; i < n; ++i) refs += ref + " ";
    return refs;
  };
  {
    // A circle: the root among its own kids.
    PdfBuilder pdf;
    const PdfRef a = pdf.AddBarePage("/Name /a");
    const PdfRef b = pdf.AddBarePage("/Name /b");
    // The Count is the largest int32_t, so any sum made with it would overflow. The walk must also
    // leave out the root when it meets it among its own kids.
    pdf.Set(pdf.kPages, "<< /Type /Pages /Count 2147483647 /Kids [" + a + " 2 0 R " + b + "] >>");
    TestDocument document(ctx, pdf);
    EXPECT_EQ(GetPageCount(document), 2);
    EXPECT_EQ(PageRefByIndex(document, 0), (Reference{a.number, 0}));
    EXPECT_EQ(PageRefByIndex(document, 1), (Reference{b.number, 0}));
  }
  {
    // One page named twenty times at each of five levels, and a page after them.
    PdfBuilder pdf;
    const PdfRef a = pdf.AddBarePage("");
    PdfRef node = a;
    int count = 1;
    // Each level lists the one below twenty times, so the Count grows to 20^5 = 3,200,000 from a
    // handful of objects. Following each mention would take millions of steps, and the right
    // answer is still 2.
    for (int level = 0; level < 5; ++level) {
      count *= 20;
      node =
          pdf.Add("<< /Type /Pages /Count " + std::to_string(count) + " /Kids [" + times(20, node) + "] >>");
    }
    const PdfRef b = pdf.AddBarePage("");
    pdf.Set(pdf.kPages,
            "<< /Type /Pages /Count " + std::to_string(count + 1) + " /Kids [" + node + " " + b + "] >>");
    TestDocument document(ctx, pdf);
    EXPECT_EQ(GetPageCount(document), 2);
    EXPECT_EQ(PageRefByIndex(document, 0), (Reference{a.number, 0}));
    EXPECT_EQ(PageRefByIndex(document, 1), (Reference{b.number, 0}));
    EXPECT_EQ(ErrorOf([&] { PageRefByIndex(document, 2); }), kMalformed);
  }
  {
    // The same claim is believed of a file that lists as many objects, unread.
    PdfBuilder pdf;
    const PdfRef a = pdf.AddBarePage("");
    pdf.Set(pdf.kPages, "<< /Type /Pages /Count 3 /Kids [" + times(3, a) + "] >>");
    // The free entries lengthen the object table until a Count of 3 is believable. The repeated
    // page then keeps all its places, and index 2 is that page as well.
    pdf.AddFreeEntries(3);
    const auto file = New<store::CountingStore>(ctx, pdf.Build());
    store::DocumentStore document(ctx, file);
    EXPECT_EQ(GetPageCount(document), 3);
    EXPECT_EQ(PageRefByIndex(document, 2), (Reference{a.number, 0}));
  }
}

/// A linearized file of four pages whose parameters claim `pages`, with no hints that can be read.
std::string LinearizedFile(int pages) {
  // An object's number is its place here plus one, which the Kids and the body below rely on.
  // Number 7 is left for the parameters.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                      "<< /Type /Pages /Count 4 /Kids [3 0 R 4 0 R 5 0 R 6 0 R] >>"};
  for (int i = 0; i < 4; ++i) objects.push_back("<< /Type /Page /Parent 2 0 R >>");
  // The length is padded to ten digits, so the text is as long with 0 as with the real length.
  // That lets the first call measure the head before the length is known.
  const auto parameters = [&](size_t length) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "7 0 obj\n<< /Linearized 1 /L %010zu /N %d /O 3 /H [0 0] /E 0 /T 0 >>\nendobj\n", length,
                  pages);
    return std::string(text);
  };
  const std::string head = "%PDF-1.4\n" + parameters(0);
  // The table comes first, so the offsets of the objects follow from its length.
  const size_t table_length = std::string("xref\n0 8\n").size() + 8 * 20;
  std::string table = "xref\n0 8\n0000000000 65535 f \n";
  std::string body;
  std::string trailer = "trailer\n<< /Size 8 /Root 1 0 R >>\n";
  // The first object follows the head, the table and the trailer.
  const size_t first = head.size() + table_length + trailer.size();
  for (const std::string& object : objects) {
    char line[32];
    // Each entry must be exactly 20 bytes, the space before the line end included, or table_length
    // and all offsets would be wrong. The body's size is read before the object is added, which
    // makes it the offset of that object.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", first + body.size());
    table += line;
    // The number comes from the element's address in the vector, so the loop has to run over
    // references, not copies.
    body += std::to_string(&object - objects.data() + 1) + " 0 obj\n" + object + "\nendobj\n";
  }
  // Object 7 comes last in the table but first in the file, right after the nine bytes of the
  // header line.
  table += "0000000009 00000 n \n";
  const std::string tail = "startxref\n" + std::to_string(head.size()) + "\n%%EOF\n";
  const size_t length = head.size() + table.size() + trailer.size() + body.size() + tail.size();
  return "%PDF-1.4\n" + parameters(length) + table + trailer + body + tail;
}

// The tree has four pages whatever the parameters claim. A claim that is too small or too large
// also costs the document its linearization, which is null from then on.
TEST_F(PageTreeTest, ALinearizedPageCountLosesToTheTree) {
  for (const int claimed : {4, 1, 1'000'000'000}) {
    TestDocument document(ctx, LinearizedFile(claimed));
    EXPECT_EQ(GetPageCount(document), 4) << claimed;
    EXPECT_EQ(document.Linearization() != nullptr, claimed == 4) << claimed;
    EXPECT_EQ(PageRefByIndex(document, 3), (Reference{6, 0})) << claimed;
  }
}

// A single node that is its own kid and its own parent. Going down through Kids ends when the
// stack is used up, while climbing through Parent ends as malformed.
TEST_F(PageTreeTest, CirclesEndInErrors) {
  PdfBuilder pdf;
  // The Limits take in "m", so the name lookup goes down into the same node again and again.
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
  // Takes (x, y) to (y, 612 - x): the corner (0, 0) goes to (0, 612) and (612, 792) to (792, 0),
  // so the turned page is 792 wide and 612 high.
  constexpr Matrix kClockwise{0_fx, -1_fx, 1_fx, 0_fx, 0_fx, 612_fx};
  const auto at = [](int64_t x, int64_t y) {
    return WidePoint{WideFixed::FromInt(x), WideFixed::FromInt(y)};
  };
  // Source, then the expected box, matrix and origin. The box is told from its own origin: a
  // CropBox of [10 20 700 100] is cut at the page's 612, which leaves 602 by 80 with its origin at
  // (10, 20). A rotation of 450 counts as 90, and corners may come in either order. The origin is
  // a WidePoint because a 16.16 number ends below 32768 and could not hold 52017.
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
  // A crop box that has an area but lies beside the page is not passed over like one without area:
  // the result is empty, not Letter.
  EXPECT_TRUE(GetPageGeometry(Dictionary(Parse("<< /CropBox [700 0 800 100] >>"))).box.IsEmpty());
  // A rotation that is no multiple of 90 or no number raises, as does a MediaBox that is no array,
  // while the empty array above falls back to Letter.
  for (const char* source :
       {"<< /Rotate 45 >>", "<< /Rotate 90.5 >>", "<< /Rotate /N >>", "<< /MediaBox 1 >>"}) {
    EXPECT_EQ(ErrorOf([&] { GetPageGeometry(Dictionary(Parse(source))); }), kMalformed) << source;
  }
  // A rectangle of the page, such as an annotation's, is seen from the same origin.
  EXPECT_EQ(ReadPageRect(Array(Parse("[612 52809 -3 52017]")), at(0, 52'017)),
            (FixedRect{-3_fx, 0_fx, 612_fx, 792_fx}));
}

// The byte \351 is 233, but negative as a signed char, so a signed comparison would sort it before
// "c" and miss the second kid.
TEST_F(PageTreeTest, NameTreesFollowLimitsAsUnsignedBytes) {
  const Dictionary tree(Parse(R"(<< /Kids [
      << /Limits [(a) (c)] /Names [(b) 2 (a) 1] >>
      << /Limits [(c) (\351)] /Kids [<< /Limits [(c) (\351)] /Names [(c) 3 (z) 4 (\351) 5] >>] >>] >>)"));
  // "c" gives null although the second kid has it: the first kid's Limits already take it in, and
  // the search does not go on from there. "a" is found although it stands after "b" in its leaf.
  // The empty key and "\351a" fall outside all Limits.
  const std::pair<const char*, const char*> cases[] = {{"a", "1"},    {"z", "4"},   {"\351", "5"},
                                                       {"c", "null"}, {"", "null"}, {"\351a", "null"}};
  for (const auto& [key, value] : cases)
    EXPECT_EQ(Spell(LookupNameTree(tree, store::AsBytes(key))), value) << key;
}

// Two fibers look for the last page of a tree of 10,000 kids at the same time, and later lookups
// must live on what they learned.
TEST_F(PageTreeTest, FibersReadEachKidOfAFlatTreeOnceAndKeepOnlyItsCount) {
  constexpr int32_t kPages = 10'000;
  PdfBuilder pdf;
  // The pages are numbered one after another, so the page at index i is object first + i.
  const int32_t first = pdf.AddBarePage("").number;
  for (int32_t i = 1; i < kPages; ++i) pdf.AddBarePage("");
  const auto file = New<store::CountingStore>(ctx, pdf.Build());
  store::DocumentStore document(ctx, file);

  const auto find_last = [&] { EXPECT_EQ(PageRefByIndex(document, kPages - 1).number, first + kPages - 1); };
  const ThreadHandle fibers[] = {test::StartFiber(ctx, find_last), test::StartFiber(ctx, find_last)};
  test::PumpUntilIdle(ctx);
  // Fewer than 50 bytes for each page leaves no room for keeping the pages' dictionaries.
  EXPECT_LT(ctx.Budget().BytesInUse(), 50u * kPages);

  // Counting starts anew once the fibers are done. Two lookups far from the start may then cost
  // fewer than ten requests, which rules out a second walk over the kids.
  file->requests = 0;
  EXPECT_EQ(PageRefByIndex(document, 9'000).number, first + 9'000);
  EXPECT_EQ(GetPageIndex(document, {first + 8'000, 0}), 8'000);
  EXPECT_LT(file->requests, 10);
}

}  // namespace
}  // namespace qv::pdf::document
