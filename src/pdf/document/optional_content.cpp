/*
 * Decides whether content governed by a group or a membership dictionary is hidden. Construction
 * gathers the groups that the default configuration turns on and off into two sorted lists of
 * keys, and queries look groups up there by key. For a membership dictionary, a valid visibility
 * expression decides; failing that, the states of its groups are counted and combined by its
 * policy.
 */
#include "pdf/document/optional_content.h"

#include "pdf/document/page_tree.h"
#include "runtime/search.h"

namespace qv::pdf::document {
namespace {

/// Expressions are nested arrays, which may refer to themselves.
constexpr int32_t kMostExpressionDepth = 32;

/// How a membership dictionary's P entry combines the states of its groups.
enum class Policy { AllOn, AnyOn, AnyOff, AllOff };

Policy ReadPolicy(const store::Dictionary& membership) {
  const store::Object policy = membership.Get("P");
  if (policy.IsName("AllOn")) return Policy::AllOn;
  if (policy.IsName("AnyOff")) return Policy::AnyOff;
  if (policy.IsName("AllOff")) return Policy::AllOff;
  return Policy::AnyOn;
}

bool IsMembership(const store::Dictionary& governor) {
  const store::Object type = governor.Get("Type");
  // An explicit Type wins; without either known type, an OCGs or VE entry makes it a membership.
  return type.IsName("OCMD") || (!type.IsName("OCG") && (governor.Has("OCGs") || governor.Has("VE")));
}

void CollectGroups(const store::Object& list, Vector<store::RepresentationCacheKey>& keys) {
  if (!list.IsArray()) return;
  for (const store::Object group : list.AsArray()) {
    if (group.IsDictionary()) keys.PushBack(group.CacheKey());
  }
  // `BinarySearch` needs this order. Duplicate keys do no harm, since only presence is asked.
  QuickSort(keys);
}

}  // namespace

SharedRef<OptionalContent> OptionalContent::For(store::DocumentStore& store) {
  AppContext& ctx = store.Context();
  Optional<store::Dictionary> properties;
  const std::optional<ErrorRecord> error =
      Try(ctx, [&] { properties = GetCatalog(store).GetOptionalDictionary("OCProperties"); });
  // A malformed catalog or entry counts as no optional content; every other error goes on to the
  // caller.
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx, *error);
  if (!properties) return nullptr;
  return store.CatalogCache().FindOrCreate(properties->CacheKey(),
                                           [&] { return New<OptionalContent>(ctx, *properties); });
}

OptionalContent::OptionalContent(const store::Dictionary& properties)
    : on_(properties.Context()), off_(properties.Context()) {
  AppContext& ctx = properties.Context();
  const std::optional<ErrorRecord> error = Try(ctx, [&] {
    if (const Optional<store::Dictionary> configuration = properties.GetOptionalDictionary("D")) {
      // Unchanged means nothing in the configuration that comes first.
      base_on_ = !configuration->Get("BaseState").IsName("OFF");
      CollectGroups(configuration->Get("ON"), on_);
      CollectGroups(configuration->Get("OFF"), off_);
    }
    // Set last, so that an error anywhere above leaves it false and `Hides` then hides nothing.
    readable_ = true;
  });
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx, *error);
  if (error) {
    on_.Clear();
    off_.Clear();
  }
}

bool OptionalContent::Hides(const store::Object& governor) const {
  return readable_ && governor.IsDictionary() && !Shows(governor.AsDictionary());
}

bool OptionalContent::Shows(const store::Dictionary& governor) const {
  if (!IsMembership(governor)) {
    // A dictionary of another type is a group only where the configuration names it.
    const Key key = governor.CacheKey();
    if (BinarySearch(off_, key)) return false;
    // Under a base state of OFF, an unlisted dictionary of Type OCG is hidden, while one of
    // another type is still shown.
    return base_on_ || BinarySearch(on_, key) || !governor.Get("Type").IsName("OCG");
  }

  // A visibility expression says all, where it makes sense.
  if (const std::optional<bool> shown = Evaluate(governor.Get("VE"), 0)) return *shown;

  int32_t on = 0;
  int32_t off = 0;
  const auto count = [&](const store::Object& group) {
    if (group.IsDictionary()) ++(IsOn(group.AsDictionary()) ? on : off);
  };
  const store::Object groups = governor.Get("OCGs");
  if (groups.IsArray()) {
    for (const store::Object group : groups.AsArray()) count(group);
  } else {
    count(groups);
  }
  // Must come before the policy: with no groups counted, AnyOn would find none on and hide the
  // content.
  if (on + off == 0) return true;
  // With two groups on and one off, AnyOn and AnyOff show the content, while AllOn and AllOff hide
  // it.
  switch (ReadPolicy(governor)) {
    case Policy::AllOn: return off == 0;
    case Policy::AnyOn: return on > 0;
    case Policy::AnyOff: return off > 0;
    case Policy::AllOff: return on == 0;
  }
  return true;
}

bool OptionalContent::IsOn(const store::Dictionary& group) const {
  const Key key = group.CacheKey();
  // Checked first, so a group listed under both ON and OFF is off.
  if (BinarySearch(off_, key)) return false;
  return BinarySearch(on_, key) || base_on_;
}

std::optional<bool> OptionalContent::Evaluate(const store::Object& expression, int32_t depth) const {
  if (expression.IsDictionary()) return IsOn(expression.AsDictionary());
  // The depth limit also ends expressions that contain themselves. Giving up passes nothing up
  // through every level, so the whole expression is dropped, not just the deep part.
  if (!expression.IsArray() || depth >= kMostExpressionDepth) return std::nullopt;
  const store::Array terms = expression.AsArray();
  // An operator without operands makes no sense, so And and Or never reach their starting values
  // as answers.
  if (terms.Size() < 2) return std::nullopt;
  const store::Object operation = terms.Get(0);
  const bool is_and = operation.IsName("And");
  if (operation.IsName("Not")) {
    if (terms.Size() != 2) return std::nullopt;
    const std::optional<bool> operand = Evaluate(terms.Get(1), depth + 1);
    if (!operand) return std::nullopt;
    return !*operand;
  }
  if (!is_and && !operation.IsName("Or")) return std::nullopt;
  // Every operand must make sense, so none is passed over once the answer is known.
  bool result = is_and;
  for (size_t i = 1; i < terms.Size(); ++i) {
    const std::optional<bool> operand = Evaluate(terms.Get(i), depth + 1);
    if (!operand) return std::nullopt;
    // And starts from true and Or from false: for Or over off, on, off the result goes false,
    // true, true.
    result = is_and ? result && *operand : result || *operand;
  }
  return result;
}

}  // namespace qv::pdf::document
