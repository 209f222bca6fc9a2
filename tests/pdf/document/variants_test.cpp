/*
 * Reads one document stored in several layouts and encryptions and checks that it means the same
 * in all of them. GraphSpeller turns the objects reachable from the catalog into text, so that two
 * files can be compared as strings. The other tests look up pages with and without usable hints,
 * check permissions by password and let memory run out at many points. An encrypted variant has to
 * be authenticated before its objects are spelled.
 */
#include <gmock/gmock.h>

#include <map>

#include "pdf/document/page_tree.h"
#include "pdf/document/permissions.h"
#include "pdf/document/prepare.h"
#include "pdf/security/authentication.h"
#include "pdf/store/linearization.h"
#include "pdf/store/store_testing.h"

namespace qv::pdf::document {
namespace {

using store::Dictionary;
using store::Object;
using store::ReadVariant;
using test::TestDocument;

/// Spells everything that an object leads to, whatever the numbers of the objects and the filters of streams.
class GraphSpeller {
 public:
  // A reference is spelled out on its first visit and afterwards as "@" and its place in the order
  // of visits. Thus the same graph gives the same text under other object numbers.
  std::string Spell(const Object& raw) {
    if (raw.IsReference()) {
      // The object is entered before its content is spelled, so a page that leads back to its
      // parent ends in an "@" instead of endless recursion.
      const auto [place, is_new] = visited_.emplace(raw.AsReference().number, visited_.size());
      return is_new ? Spell(raw.Resolve()) : "@" + std::to_string(place->second);
    }
    if (raw.IsDictionary()) return SpellEntries(Dictionary(raw));
    if (!raw.IsArray()) return store::Spell(raw);
    std::string text = "[";
    for (size_t i = 0; i < raw.AsArray().Size(); ++i) text += Spell(raw.AsArray().GetRaw(i)) + " ";
    return text + "]";
  }

 private:
  // Entries come in the order in which the dictionary yields them, so that order is part of the
  // comparison.
  std::string SpellEntries(const Dictionary& dictionary) {
    std::string text = "{";
    for (const store::KeyValuePair entry : dictionary) {
      // These two depend on how a stream is stored. The decoded data is compared in their place.
      if (entry.key == "Length" || entry.key == "Filter") continue;
      text += std::string(entry.key) + ":" + Spell(dictionary.GetRaw(entry.key)) + " ";
    }
    if (dictionary.IsStream()) text += store::ReadAll(data_io::OpenStreamData(dictionary));
    return text + "}";
  }

  // From object number to place in the order of visits. Numbers mean something within one document
  // only, so each document needs a new speller.
  std::map<int32_t, size_t> visited_;
};

class VariantsTest : public store::StoreTest {
 protected:
  static void Authenticate(store::DocumentStore& document, std::string_view password = "owner") {
    EXPECT_TRUE(security::AuthenticateDocument(document, security::kStandardHandlerName, password));
  }

  std::string SpellDocument(const char* variant) {
    TestDocument document(ctx, ReadVariant(variant));
    Authenticate(document);
    return GraphSpeller().Spell(GetCatalog(document));
  }
};

TEST_F(VariantsTest, EveryLayoutAndEncryptionHoldsTheSameObjects) {
  const std::string classic = SpellDocument("classic");
  // Makes sure that the yardstick holds real strings and page content, since two texts that are
  // both nearly empty would also be equal.
  ASSERT_THAT(classic,
              testing::AllOf(testing::HasSubstr("(Harbour (north))"), testing::HasSubstr("(Page 5) Tj")));
  for (const char* variant : {"object-streams", "linearized", "linearized-object-streams", "revision-2",
                              "revision-3", "revision-4", "revision-4-clear-metadata"}) {
    EXPECT_EQ(SpellDocument(variant), classic) << variant;
  }
}

TEST_F(VariantsTest, HintsFindThePagesOfTheTree) {
  for (const char* variant : {"linearized", "linearized-object-streams", "revision-3"}) {
    SCOPED_TRACE(variant);
    TestDocument document(ctx, ReadVariant(variant));
    Authenticate(document);
    // Without this check the test could pass on the tree alone, with the hints never used.
    ASSERT_TRUE(document.Linearization() && document.Linearization()->Hints());
    ASSERT_EQ(GetPageCount(document), 5);
    for (int32_t i = 0; i < 5; ++i) {
      // Found from the Pages dictionary, as the answer that the lookups by index must match.
      const store::Reference page = FindPageByIndex(GetCatalog(document).GetDictionary("Pages"), i);
      EXPECT_EQ(PageRefByIndex(document, i), page);
      EXPECT_EQ(GetPageIndex(document, page), i);
    }
    EXPECT_EQ(ErrorOf([&] { GetPageIndex(document, {1, 1}); }), kMalformed);
  }
}

TEST_F(VariantsTest, TheTreeStandsInForHintsThatCannotBeRead) {
  // The new key is as long as the old one, so the file keeps its length and its offsets, and only
  // the hints become unreadable.
  TestDocument document(ctx, store::Replaced(ReadVariant("linearized"), "/S 52", "/X 52"));
  const store::Reference page = PageRefByIndex(document, 3);
  EXPECT_FALSE(document.Linearization()->Hints());
  // The box tells which page was found, independently of its object number.
  EXPECT_EQ(Dictionary(document.GetObject(page)).GetArray("MediaBox").GetInteger(2), 203);
  EXPECT_EQ(GetPageIndex(document, page), 3);
}

// Before any password is given, even asking for the permissions raises. The user password then
// allows printing but not copying.
TEST_F(VariantsTest, AMissingPermissionRaises) {
  TestDocument document(ctx, ReadVariant("revision-3"));
  EXPECT_EQ(ErrorOf([&] { GetPermissions(document); }), RuntimeCode::OperationFailed);
  Authenticate(document, "user");
  EXPECT_EQ(ErrorOf([&] { RequirePermission(document, kPermissionToPrint); }), std::nullopt);
  EXPECT_EQ(ErrorOf([&] { RequirePermission(document, kPermissionToCopy); }), kPermissionMissing);
}

TEST_F(VariantsTest, RunningOutOfMemoryAnywhereLeavesNothingBehind) {
  for (const char* variant : {"revision-3", "revision-4"}) {
    const std::string file = ReadVariant(variant);
    EXPECT_GT(
        test::SweepAllocations(ctx,
                               [&] {
                                 // The document is opened anew inside the sweep, so each run
                                 // begins from the same state. The file's bytes are read outside,
                                 // where no allocation is made to fail.
                                 TestDocument document(ctx, file);
                                 security::AuthenticateDocument(document, "Standard", "owner");
                                 PrepareOutlines(document);
                                 PrepareNamedDestinations(document);
                                 PreparePage(document, 2);
                                 // Asking for a block makes the stream really decode, which brings
                                 // its decryption and filters into the sweep.
                                 data_io::OpenStreamData(GetPage(document, 2).Get("Contents"))->NextBlock();
                               }),
        50u);
  }
}

}  // namespace
}  // namespace qv::pdf::document
