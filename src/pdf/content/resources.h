#pragma once

#include <string_view>

#include "pdf/store/object.h"
#include "runtime/optional.h"

namespace qv::pdf::content {

/// The resource dictionary that applies to some content, which need not have one.
using Resources = Optional<store::Dictionary>;

// A category is a key of that dictionary, such as "Font" or "XObject". One that is there but is no dictionary
// raises `Malformed` in every look-up.

/// The named resource. Raises `Malformed` when there is none.
store::Object FindResource(AppContext& ctx, const Resources& resources, std::string_view category,
                           std::string_view name);

/// The same for a resource that has to be a dictionary or a stream.
store::Dictionary FindResourceObject(AppContext& ctx, const Resources& resources, std::string_view category,
                                     std::string_view name);

/// The named resource; nothing when the resources, the category or the name is missing.
Optional<store::Object> FindOptionalResource(const Resources& resources, std::string_view category,
                                             std::string_view name);

/// The same for a resource that has to be a dictionary or a stream if it is there.
Optional<store::Dictionary> FindOptionalResourceDictionary(const Resources& resources,
                                                           std::string_view category, std::string_view name);

/// The property list of marked content: BDC's operand when that is a dictionary, or the entry of the
/// resources' Properties that it names. Nothing when there is none, or it is not a dictionary. A list written
/// in the content belongs to no document, and its references lead to null.
Optional<store::Dictionary> FindPropertyList(AppContext& ctx, const Resources& resources,
                                             const store::Value& operand);

}  // namespace qv::pdf::content
