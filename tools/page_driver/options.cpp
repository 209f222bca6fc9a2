/*
 * Turns the command line into Options, or into nothing at the first argument that does not fit.
 * ParseOptions pairs each name that starts with "--" with the argument after it and hands both to
 * SetOption; the one argument left over is the file.
 */
#include "page_driver/options.h"

#include <charconv>

#include "pdf/viewer/layout_settings.h"

namespace page_driver {
namespace {

template <class Number>
bool ParsePositive(std::string_view text, Number& number) {
  // The number must use up the whole text, so "3x" and an empty text fail, and so does a NaN,
  // which is not above 0.
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  return error == std::errc() && end == text.end() && number > 0;
}

bool ParseScale(std::string_view text, double& scale) {
  using namespace qv::pdf::viewer;
  return ParsePositive(text, scale) && scale >= kMinZoom.ToDouble() && scale <= kMaxZoom.ToDouble();
}

bool ParsePages(std::string_view list, Options& options) {
  // A later --pages overrides an earlier "all", but its numbers are added to those already listed.
  options.all_pages = list == "all";
  while (!options.all_pages) {
    const size_t comma = list.find(',');
    // For "1,7" this takes "1", then "7", and stops for want of a comma. "1," fails, since an
    // empty piece is left to parse.
    if (!ParsePositive(list.substr(0, comma), options.pages.emplace_back())) return false;
    if (comma == list.npos) break;
    list.remove_prefix(comma + 1);
  }
  return true;
}

bool SetOption(Options& options, std::string_view name, std::string_view value) {
  if (name == "--scale") return ParseScale(value, options.scale);
  if (name == "--pages") return ParsePages(value, options);
  if (name == "--find") {
    options.find = value;
    return !value.empty();
  }
  if (name != "--password" && name != "--out") return false;
  (name == "--out" ? options.out : options.password) = value;
  return true;
}

}  // namespace

std::optional<Options> ParseOptions(std::span<char* const> arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument.starts_with("--")) {
      // The value is taken as it is, even if it starts with "--", so a password may.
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
