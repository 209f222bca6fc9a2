// The language of the user's locale, as a language identifier.
#pragma once

#include <cstdint>

namespace platform {

/// A language in the low ten bits, and its regional variant above them.
using LANGID = uint16_t;

/// The language in which the user's locale asks for messages; 0 for one that has no identifier here.
LANGID GetUserDefaultUILanguage();

}  // namespace platform
