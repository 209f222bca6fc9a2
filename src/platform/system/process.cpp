#include "platform/system/process.h"

#include <malloc.h>

namespace platform {

void HeapCompact() { malloc_trim(0); }

}  // namespace platform
