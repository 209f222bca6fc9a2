#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace page_driver {

inline constexpr std::string_view kUsage =
    "usage: page_driver FILE [--password P] [--scale 0.08..10] [--pages 1,7|all] [--out DIR] [--find TEXT]";

/// What the command line asks for.
struct Options {
  std::string file;
  std::string password;
  std::string out;
  std::string find;
  double scale = 1;
  bool all_pages = false;
  std::vector<int> pages;  ///< Counted from 1.
};

/// Nothing when the arguments, which do not include the program's name, make no sense.
std::optional<Options> ParseOptions(std::span<char* const> arguments);

}  // namespace page_driver
