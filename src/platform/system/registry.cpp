/*
 * Turns the map of settings into text and back. Load reads line by line: a bracketed line sets the
 * current key, and other lines go through Parse into Set. Save walks the map, writes each value
 * with Format and hands the whole text to ReplaceFile. Format and Parse must mirror each other, or
 * saved settings would not load again.
 */
#include "platform/system/registry.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/system/descriptor.h"
#include "platform/system/utf.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDwordTag = "dword:";
constexpr std::string_view kStringTag = "sz:";

/// Empty for a user without a home.
fs::path RegistryFile() {
  // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return fs::path(config) / "velmora/registry";
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) / ".config/velmora/registry" : fs::path();
}

std::string Hex(uint32_t value, int digits) {
  // Room for the eight digits of the largest uint32_t and the closing zero.
  char text[sizeof "ffffffff"];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

std::optional<uint32_t> ParseHex(std::string_view digits) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // The digits must be used up: "2g" stops at the "g" and is refused, as are an empty text and a
  // number beyond 32 bits.
  return error == std::errc() && end == digits.data() + digits.size() ? std::optional(value) : std::nullopt;
}

std::string Format(const Registry::Value& value) {
  if (const auto* number = std::get_if<uint32_t>(&value)) return std::string(kDwordTag) + Hex(*number, 8);
  std::string text(kStringTag);
  // The byte must be unsigned. Where char is signed, 0xC3 would be -61, pass for a control
  // character and be written as "ffffffc3". Escaping a line feed as "%0a" keeps each value on one
  // line, which Load relies on.
  for (const unsigned char byte : ToUtf8(std::get<std::u16string>(value))) {
    text += byte < ' ' || byte == '%' ? '%' + Hex(byte, 2) : std::string(1, static_cast<char>(byte));
  }
  return text;
}

std::optional<Registry::Value> Parse(std::string_view text) {
  if (text.starts_with(kDwordTag)) return ParseHex(text.substr(kDwordTag.size()));
  if (!text.starts_with(kStringTag)) return std::nullopt;
  std::string bytes;
  for (size_t i = kStringTag.size(); i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // For a "%" at the very end substr gives an empty text, which ParseHex refuses, so the whole
    // value fails.
    const std::optional<uint32_t> byte = ParseHex(text.substr(i + 1, 2));
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
    i += 2;
  }
  return ToUtf16(bytes);
}

bool ReplaceFile(const fs::path& path, std::string_view contents) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  // The draft lies beside the target because rename is atomic only within one file system. mkstemp
  // puts the real name in place of the X's, so draft is what to rename or unlink later.
  std::string draft = path.native() + ".XXXXXX";
  const Descriptor file(mkstemp(draft.data()));
  if (!file) return false;
  // The order matters: the contents reach the disk before the name points at them. A short write
  // counts as failure and leaves the old file as it was.
  const bool replaced = write(file.Get(), contents.data(), contents.size()) == std::ssize(contents) &&
                        fsync(file.Get()) == 0 && rename(draft.c_str(), path.c_str()) == 0;
  if (!replaced) unlink(draft.c_str());
  return replaced;
}

}  // namespace

Registry Registry::Load() {
  std::error_code error;
  if (!fs::is_regular_file(RegistryFile(), error)) return {};
  Registry registry;
  std::ifstream file(RegistryFile());
  std::string key;
  for (std::string line; std::getline(file, line);) {
    if (line.empty()) continue;
    if (line.starts_with('[') && line.ends_with(']')) {
      key = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    // A value before the first key, or a line without "=", discards what was read so far too.
    if (key.empty() || equals == std::string::npos) return {};
    const std::optional<Value> value = Parse(std::string_view(line).substr(equals + 1));
    if (!value) return {};
    registry.Set(key, line.substr(0, equals), *value);
  }
  return registry;
}

bool Registry::Save() const {
  std::string text;
  std::string_view open_key;
  for (const auto& [place, value] : values_) {
    const auto& [key, name] = place;
    // The map sorts by key and then by name, so the values of a key stand together and share one
    // heading. open_key views strings in the map, which does not change during the loop.
    if (std::exchange(open_key, key) != key) text += '[' + key + "]\n";
    text += name + '=' + Format(value) + '\n';
  }
  const fs::path file = RegistryFile();
  return !file.empty() && ReplaceFile(file, text);
}

template <class T>
std::optional<T> Registry::Get(std::string_view key, std::string_view name) const {
  const auto found = values_.find({std::string(key), std::string(name)});
  const T* value = found == values_.end() ? nullptr : std::get_if<T>(&found->second);
  return value ? std::optional(*value) : std::nullopt;
}

std::optional<uint32_t> Registry::GetDword(std::string_view key, std::string_view name) const {
  return Get<uint32_t>(key, name);
}

std::optional<std::u16string> Registry::GetString(std::string_view key, std::string_view name) const {
  return Get<std::u16string>(key, name);
}

void Registry::Set(std::string_view key, std::string_view name, Value value) {
  values_[{std::string(key), std::string(name)}] = std::move(value);
}

}  // namespace platform
