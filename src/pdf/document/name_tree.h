#pragma once

#include "pdf/store/object.h"

namespace qv::pdf::document {

/// The value of `key` in the name tree below `node`; the null object when it has none. Raises `Malformed` for
/// a node that makes no sense.
store::Object LookupNameTree(const store::Dictionary& node, store::ByteSpan key);

}  // namespace qv::pdf::document
