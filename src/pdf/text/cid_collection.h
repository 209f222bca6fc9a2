// The CID-keyed font beneath a composite font, and the character collection that it draws from.
#pragma once

#include "fonts/cid_font_files.h"
#include "pdf/store/object.h"

namespace qv::pdf::text {

/// The one CID-keyed font beneath a composite font. Raises `Malformed`.
store::Dictionary DescendantOf(const store::Dictionary& font);

/// The collection that a CIDSystemInfo names. Its Ordering decides, whatever its Registry; it raises
/// `Malformed` without either.
fonts::CIDCollection CIDCollectionIndex(const store::Dictionary& system_info);

/// The collection's full-width space; 0 when it is not known.
uint32_t SpaceCID(fonts::CIDCollection collection);

/// Whether an Encoding takes each two bytes for a CID.
bool IsIdentityEncoding(const store::Object& encoding);

}  // namespace qv::pdf::text
