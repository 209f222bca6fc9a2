#include "platform/system/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/utf.h"

namespace platform {
namespace {

// The system would stop at a NUL, and so act on another file than the one that was named.
bool IsValidPath(std::u16string_view path) { return path.find(u'\0') == std::u16string_view::npos; }

}  // namespace

bool File::Open(std::u16string_view path) {
  Close();
  if (!IsValidPath(path)) return false;

  // Without O_NONBLOCK, opening a pipe waits for its writer. Regular files ignore the flag.
  descriptor_ = open(ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat status;
  if (descriptor_ == kClosed || fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
    Close();
    return false;
  }
  size_ = status.st_size;
  return true;
}

void File::Close() {
  if (descriptor_ != kClosed) close(descriptor_);
  descriptor_ = kClosed;
}

std::optional<size_t> File::ReadAt(int64_t offset, std::span<uint8_t> buffer) const {
  size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t count = pread(descriptor_, buffer.data() + filled, buffer.size() - filled, offset + filled);
    if (count == 0) break;
    if (count > 0) {
      filled += count;
    } else if (errno != EINTR) {
      return std::nullopt;
    }
  }
  return filled;
}

bool PathExists(std::u16string_view path) {
  return IsValidPath(path) && access(ToUtf8(path).c_str(), F_OK) == 0;
}

}  // namespace platform
