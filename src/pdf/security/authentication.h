#pragma once

#include <string_view>

#include "pdf/store/document_store.h"
#include "pdf/store/security_handler.h"

namespace qv::pdf::security {

/// The name of the only security handler that can accept a password.
inline constexpr std::string_view kStandardHandlerName = "Standard";

/// Tries a password, as the owner's and as the user's, and gives the store the resulting handler. True when
/// the document may be read, as one that is not encrypted, or already authenticated, always may.
///
/// After a false, the store's `SecurityFilterName` tells a wrong password from a foreign handler. Raises
/// `Unsupported` for a revision or key length that is not implemented and `Malformed` for a bad encryption
/// dictionary.
bool AuthenticateDocument(store::DocumentStore& store, std::string_view handler_name,
                          std::string_view password);

}  // namespace qv::pdf::security
