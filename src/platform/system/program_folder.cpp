/*
 * Resolves /proc/self/exe once, at the first call, and returns a view of a static string.
 */
#include "platform/system/program_folder.h"

#include <unistd.h>

#include <climits>

#include "platform/system/utf.h"

namespace platform {

std::u16string_view ProgramFolder() {
  static const std::u16string folder = [] {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    const std::string_view path(buffer, length > 0 ? length : 0);
    // Without a slash rfind gives npos, and npos + 1 is 0, so a failed readlink yields an empty
    // folder.
    return ToUtf16(path.substr(0, path.rfind('/') + 1));
  }();
  return folder;
}

}  // namespace platform
