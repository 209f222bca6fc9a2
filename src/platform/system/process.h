#pragma once

namespace platform {

/// Gives the free memory of the heap, and the large blocks that the host keeps, back to the system.
void HeapCompact();

}  // namespace platform
