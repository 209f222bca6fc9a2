#pragma once

#include <string_view>

#include "data_io/data_store.h"

/// The CID fonts that a user may put into "Resources/CIDFont" beside the program. Their names come from
/// documents: one that holds a path separator or a NUL is never found.
namespace qv::data_io {

enum class ResourceVariant {
  Plain,       ///< name.otf
  Compressed,  ///< name.otf.zz
};

bool ResourceFileExists(AppContext& ctx, std::string_view name, ResourceVariant variant);

/// Opens the plain file. Raises `Unsupported` when there is a compressed one, and `OperationFailed` when the
/// plain one cannot be opened.
StoreRef OpenCIDFontFile(AppContext& ctx, std::string_view name);

}  // namespace qv::data_io
