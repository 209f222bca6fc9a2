#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

/// A regular file, open for reading. Paths are UTF-16 and of any length.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { Close(); }

  /// Replaces the open file by the one at `path`. Folders, pipes and devices are refused without waiting.
  bool Open(std::u16string_view path);
  void Close();

  bool IsOpen() const { return descriptor_ != kClosed; }

  /// The size that the file had when it was opened.
  int64_t Size() const { return size_; }

  /// Fills `buffer` from `offset` on. The count is short only at the end of the file, and absent on failure.
  std::optional<size_t> ReadAt(int64_t offset, std::span<uint8_t> buffer) const;

 private:
  static constexpr int kClosed = -1;

  int descriptor_ = kClosed;
  int64_t size_ = 0;
};

/// True when there is anything at `path`, readable or not.
bool PathExists(std::u16string_view path);

}  // namespace platform
