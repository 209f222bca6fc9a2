// The encoding that a Type 1 font program declares in its clear text.
#pragma once

#include "data_io/data_store.h"
#include "fonts/font.h"

namespace qv::fonts {

/// The clear text of a Type 1 program that is read at most, whatever the document says of its length.
inline constexpr int64_t kType1ClearTextLimit = 64 * 1024;

/// The encoding that a Type 1 font program declares in its clear-text part, before `eexec`: StandardEncoding,
/// or the names that `dup CODE /NAME put` puts into a new array. Nothing else of the program is read.
///
/// `length` bounds the clear text, as the font file's Length1 gives it; 0 or less when unknown. A PFB segment
/// header is skipped. Empty when no encoding can be read, the data being damaged, cut short or of another
/// kind; otherwise 256 names, empty where a code has none, which lie in the fiber's arena.
GlyphNames ReadType1Encoding(AppContext& ctx, const data_io::StoreRef& data, int64_t length);

}  // namespace qv::fonts
