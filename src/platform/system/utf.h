#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Text is UTF-16 inside the program and UTF-8 at the system's edge.
///
/// A file name need not be valid UTF-8, and must still name the same file when it comes back. So a stray
/// byte b becomes the lone surrogate 0xDC00 + b, which `ToUtf8` turns into that byte again.
std::u16string ToUtf16(std::string_view text);

/// Any other lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace platform
