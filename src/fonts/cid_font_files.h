#pragma once

#include <span>
#include <string_view>

#include "fonts/font.h"

// CID-keyed fonts that are installed beside the program, for documents that do not embed theirs.

namespace qv::fonts {

/// The character collections that have predefined CMaps and fonts.
enum class CIDCollection { Other, Japan1, GB1, CNS1, Korea1 };

/// The name comes from a document: one that could lead out of the font folder does not exist.
bool CIDFontFileExists(AppContext& ctx, std::string_view name);

/// The installed font of that name, which all documents share. Raises `OperationFailed` when there is none,
/// `Unsupported` when it is compressed, and `Malformed`.
SharedRef<Font> FindOrCreateCIDFontFile(AppContext& ctx, std::string_view name);

/// The fonts to try, in order, in place of one that is not installed. There may be none.
std::span<const std::string_view> DefaultCIDFontNames(CIDCollection collection, bool serif);

}  // namespace qv::fonts
