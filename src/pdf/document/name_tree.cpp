/*
 * Finds a key in a name tree by descending through the kids whose Limits enclose it, then scanning
 * the leaf's pairs.
 */
#include "pdf/document/name_tree.h"

#include "runtime/stack_guard.h"

namespace qv::pdf::document {

store::Object LookupNameTree(const store::Dictionary& node, store::ByteSpan key) {
  AppContext& ctx = node.Context();
  CheckStack(ctx);
  YieldIfAllowed(ctx);
  const std::string_view wanted = store::AsText(key);  // Views compare their bytes as unsigned.

  if (const Optional<store::Array> names = node.GetOptionalArray("Names")) {
    // Writers do not always sort the names, so all are tried.
    for (size_t i = 0; i < names->Size(); i += 2) {
      // Names alternates keys and values: a match at 4 returns the entry at 5.
      if (names->GetString(i).Text() == wanted) return names->Get(i + 1);
    }
    return store::Object(ctx);
  }

  for (const store::Object element : node.GetArray("Kids")) {
    const store::Dictionary kid(element);
    const store::Array limits = kid.GetArray("Limits");
    const store::String least = limits.GetString(0);
    const store::String greatest = limits.GetString(1);
    // The first kid whose range fits decides; later siblings are not tried if it lacks the key.
    if (least.Text() <= wanted && wanted <= greatest.Text()) return LookupNameTree(kid, key);
  }
  return store::Object(ctx);
}

}  // namespace qv::pdf::document
