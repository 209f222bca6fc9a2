/*
 * Returns unused memory from both allocators, since malloc_trim cannot reach LargeBlocks.
 */
#include "platform/system/process.h"

#include <malloc.h>

#include "platform/system/host_memory.h"

namespace platform {

void HeapCompact() {
  malloc_trim(0);
  LargeBlocks().ReleaseFree();
}

}  // namespace platform
