#pragma once

namespace platform {

/// Gives the free memory of the heap back to the system.
void HeapCompact();

}  // namespace platform
