/*
 * Finds the font beneath a composite font and looks up its character collection in one small
 * table, by Ordering for the collection and by collection for the space.
 */
#include "pdf/text/cid_collection.h"

namespace qv::pdf::text {
namespace {

using fonts::CIDCollection;

struct KnownCollection {
  CIDCollection collection;
  std::string_view ordering;
  uint32_t space_cid;
};

constexpr KnownCollection kCollections[] = {{CIDCollection::Japan1, "Japan1", 633},
                                            {CIDCollection::GB1, "GB1", 96},
                                            {CIDCollection::CNS1, "CNS1", 99},
                                            {CIDCollection::Korea1, "Korea1", 101}};

}  // namespace

// Takes the first element of DescendantFonts and ignores any others.
store::Dictionary DescendantOf(const store::Dictionary& font) {
  return font.GetArray("DescendantFonts").GetDictionary(0);
}

CIDCollection CIDCollectionIndex(const store::Dictionary& system_info) {
  // The Registry only has to be a string; its text is not compared.
  Require(system_info.Context(), system_info.Get("Registry").IsString());
  const auto* known =
      std::ranges::find(kCollections, system_info.GetString("Ordering").Text(), &KnownCollection::ordering);
  // An unlisted Ordering is no error: it gives Other, for which SpaceCID in turn finds no row and
  // returns 0.
  return known != std::end(kCollections) ? known->collection : CIDCollection::Other;
}

uint32_t SpaceCID(CIDCollection collection) {
  const auto* known = std::ranges::find(kCollections, collection, &KnownCollection::collection);
  return known != std::end(kCollections) ? known->space_cid : 0;
}

bool IsIdentityEncoding(const store::Object& encoding) {
  return encoding.IsName("Identity-H") || encoding.IsName("Identity-V");
}

}  // namespace qv::pdf::text
