/*
 * Looks up named resources in two steps, first the category's dictionary and then the name in it,
 * in a strict form that raises and an optional form that gives nothing. The two dictionary forms
 * convert what these find. Property lists have their own look-up, which tests each type before it
 * converts, so that an operand or entry of the wrong type gives nothing instead of an error.
 */
#include "pdf/content/resources.h"

namespace qv::pdf::content {

store::Object FindResource(AppContext& ctx, const Resources& resources, std::string_view category,
                           std::string_view name) {
  if (!resources) ThrowError(ctx, RuntimeCode::Malformed);
  return resources->GetDictionary(category).GetRequired(name);
}

store::Dictionary FindResourceObject(AppContext& ctx, const Resources& resources, std::string_view category,
                                     std::string_view name) {
  return FindResource(ctx, resources, category, name).AsDictionary();
}

Optional<store::Object> FindOptionalResource(const Resources& resources, std::string_view category,
                                             std::string_view name) {
  if (!resources) return std::nullopt;
  const Optional<store::Dictionary> names = resources->GetOptionalDictionary(category);
  if (!names) return std::nullopt;
  return store::OptionalAs<store::Object>(names->Get(name));
}

Optional<store::Dictionary> FindOptionalResourceDictionary(const Resources& resources,
                                                           std::string_view category, std::string_view name) {
  const Optional<store::Object> resource = FindOptionalResource(resources, category, name);
  if (!resource) return std::nullopt;
  return resource->AsDictionary();
}

Optional<store::Dictionary> FindPropertyList(AppContext& ctx, const Resources& resources,
                                             const store::Value& operand) {
  // A dictionary written in the content is taken before the resources are looked at, so it is
  // found even when there are none.
  if (operand.IsDictionary()) return store::Dictionary(store::Object(ctx, operand));
  if (!operand.IsName() || !resources) return std::nullopt;
  const store::Object lists = resources->Get("Properties");
  if (!lists.IsDictionary()) return std::nullopt;
  const store::Object list = lists.AsDictionary().Get(operand.AsName(ctx));
  if (!list.IsDictionary()) return std::nullopt;
  return list.AsDictionary();
}

}  // namespace qv::pdf::content
