/*
 * Turns what a document says of a destination into values the viewer can use. The two lookups
 * prepare the catalog, find the entry and unwrap its array, which `ReadFitAndParameters` can then
 * read apart from its page.
 */
#include "pdf/viewer/destination.h"

#include "pdf/document/name_tree.h"
#include "pdf/document/page_tree.h"
#include "pdf/document/prepare.h"

namespace qv::pdf::viewer {
namespace {

// A name that is not listed leaves the fit at `Unknown`.
constexpr std::pair<std::string_view, FitType> kFitTypes[] = {
    {"XYZ", FitType::XYZ},   {"Fit", FitType::Fit},   {"FitB", FitType::Fit},   {"FitV", FitType::Fit},
    {"FitBV", FitType::Fit}, {"FitH", FitType::FitH}, {"FitBH", FitType::FitH}, {"FitR", FitType::FitR},
};

constexpr size_t kFitTypeIndex = 1;
constexpr size_t kFirstParameterIndex = 2;

/// What some writers put for a parameter that they mean to leave open.
constexpr WideFixed kUnspecified = WideFixed::FromInt(-32'768);

store::Dictionary PreparedCatalog(store::DocumentStore& store) {
  // Has to run before the catalog is fetched, as both lookups read the destinations from what this
  // returns.
  document::PrepareNamedDestinations(store);
  return document::GetCatalog(store);
}

store::Array ArrayOfNamedDestination(const store::Object& value) {
  // An entry is either the array itself or a dictionary that holds it under D.
  return value.IsArray() ? value.AsArray() : value.AsDictionary().GetArray("D");
}

}  // namespace

ExplicitDestination ReadFitAndParameters(const store::Array& array) {
  ExplicitDestination destination;
  const store::Name fit = array.GetName(kFitTypeIndex);
  for (const auto& [name, type] : kFitTypes) {
    if (fit == name) destination.fit = type;
  }
  const size_t count = std::min(array.Size() - kFirstParameterIndex, destination.parameters.size());
  for (size_t i = 0; i < count; ++i) {
    const store::Object value = array.Get(kFirstParameterIndex + i);
    // A parameter left open stays unset, which differs from zero: after the fit, [null 700 0]
    // gives unset, 700, 0 and unset.
    if (!value.IsNull() && value.AsWide() != kUnspecified) destination.parameters[i] = value.AsWide();
  }
  return destination;
}

store::Array FindDestinationByName(store::DocumentStore& store, std::string_view name) {
  return ArrayOfNamedDestination(PreparedCatalog(store).GetDictionary("Dests").Get(name));
}

store::Array FindDestinationByString(store::DocumentStore& store, std::string_view text) {
  const store::Dictionary tree = PreparedCatalog(store).GetDictionary("Names").GetDictionary("Dests");
  return ArrayOfNamedDestination(document::LookupNameTree(tree, store::AsBytes(text)));
}

}  // namespace qv::pdf::viewer
