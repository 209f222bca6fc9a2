// What the password that opened a document allows.
#pragma once

#include "pdf/store/document_store.h"

namespace qv::pdf::document {

inline constexpr ErrorRecord kPermissionMissing{"quorvalinth_pdf", 0};

// Bits of `GetPermissions`.
inline constexpr int32_t kPermissionToPrint = 1 << 2;
inline constexpr int32_t kPermissionToCopy = 1 << 4;

/// What the password that opened the document allows. Raises `OperationFailed` before any attempt to
/// authenticate.
int32_t GetPermissions(const store::DocumentStore& store);

/// Raises `kPermissionMissing` unless the document grants one of the bits of `mask`.
void RequirePermission(const store::DocumentStore& store, int32_t mask);

}  // namespace qv::pdf::document
