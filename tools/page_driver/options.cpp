#include "page_driver/options.h"

namespace page_driver {
namespace {

bool SetOption(Options& options, std::string_view name, std::string_view value) {
  if (name != "--password") return false;
  options.password = value;
  return true;
}

}  // namespace

std::optional<Options> ParseOptions(std::span<char* const> arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument.starts_with("--")) {
      if (++i == arguments.size() || !SetOption(options, argument, arguments[i])) return std::nullopt;
    } else if (options.file.empty()) {
      options.file = argument;
    } else {
      return std::nullopt;
    }
  }
  if (options.file.empty()) return std::nullopt;
  return options;
}

}  // namespace page_driver
