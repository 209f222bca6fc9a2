#pragma once

#include <compare>
#include <string_view>

#include "runtime/memory_buffer.h"

namespace qv {

/// An owned string of bytes, such as a name that has to outlive the object it was read from. It orders like
/// the view that it converts to, so a map or a cache keyed by it is searched with a view.
class ByteString {
 public:
  explicit ByteString(AppContext& ctx, std::string_view text = {}) : bytes_(ctx, std::span(text)) {}

  std::string_view View() const { return {bytes_.data(), bytes_.size()}; }
  operator std::string_view() const { return View(); }
  size_t MemorySize() const { return bytes_.MemorySize(); }

  bool operator==(std::string_view other) const { return View() == other; }
  bool operator==(const ByteString& other) const { return View() == other.View(); }
  std::strong_ordering operator<=>(std::string_view other) const { return View() <=> other; }
  std::strong_ordering operator<=>(const ByteString& other) const { return View() <=> other.View(); }

 private:
  MemoryBuffer<char> bytes_;
};

}  // namespace qv
