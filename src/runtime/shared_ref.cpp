/*
 * Destroys and frees a counted object after its last release.
 */
#include "runtime/shared_ref.h"

namespace qv {

void RefCounted::Destroy() const { DestroyAndFree(this); }

}  // namespace qv
