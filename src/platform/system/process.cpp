#include "platform/system/process.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/system/utf.h"

namespace platform {

std::string FileUrl(std::u16string_view absolute_path) {
  constexpr std::string_view kPlain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/";
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char character : ToUtf8(absolute_path)) {
    const auto byte = static_cast<unsigned char>(character);
    if (kPlain.find(character) != std::string_view::npos) {
      url += character;
    } else {
      url += {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    }
  }
  return url;
}

bool OpenUrl(const std::string& url) {
  // Children may run for as long as a browser does, so those that have ended are collected at the next call.
  static std::vector<pid_t> children;
  std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });

  std::string program = "xdg-open";
  std::string argument = url;
  char* const arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
  children.push_back(child);
  return true;
}

void HeapCompact() { malloc_trim(0); }

}  // namespace platform
