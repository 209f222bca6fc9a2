#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The URL of a local file, with everything escaped that could be taken for more than a path.
std::string FileUrl(std::u16string_view absolute_path);

/// Has the desktop show a URL, through xdg-open and without a shell, and does not wait for it. Returns
/// whether xdg-open could be started.
bool OpenUrl(const std::string& url);

/// Gives the free memory of the heap back to the system.
void HeapCompact();

}  // namespace platform
