#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace page_driver {

inline constexpr std::string_view kUsage = "usage: page_driver FILE [--password P]";

/// What the command line asks for.
struct Options {
  std::string file;
  std::string password;
};

/// Nothing when the arguments, which do not include the program's name, make no sense.
std::optional<Options> ParseOptions(std::span<char* const> arguments);

}  // namespace page_driver
