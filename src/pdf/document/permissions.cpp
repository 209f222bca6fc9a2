/*
 * Reads the permission bits from the store's security handler, and raises when there is no handler
 * or the bits are lacking.
 */
#include "pdf/document/permissions.h"

namespace qv::pdf::document {

int32_t GetPermissions(const store::DocumentStore& store) {
  if (!store.SecurityHandler()) ThrowError(store.Context(), RuntimeCode::OperationFailed);
  return store.SecurityHandler()->Permissions();
}

void RequirePermission(const store::DocumentStore& store, int32_t mask) {
  // One common bit is enough: a mask of two bits passes when either is granted.
  if ((GetPermissions(store) & mask) == 0) ThrowError(store.Context(), kPermissionMissing);
}

}  // namespace qv::pdf::document
