/*
 * Gives a test its own directory tree and points the environment at it, then undoes both. The
 * constructor makes the folder before it sets the variables that name it, and SetVariable
 * remembers what the destructor must put back.
 */
#include "support/scratch_home.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qv::test {

namespace fs = std::filesystem;

ScratchHome::ScratchHome() {
  std::string name = fs::temp_directory_path() / "velmora-XXXXXX";
  // mkdtemp replaces the X's inside the string's own buffer, so `name` holds the real path
  // afterwards.
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make " + name);
  root_ = name;
  fs::create_directory(Device());
  SetVariable("XDG_CONFIG_HOME", root_ / "config");
  SetVariable("XDG_RUNTIME_DIR", root_);
  SetVariable("VELMORA_DEVICE_ROOT", Device());
  SetVariable("VELMORA_SCREEN", "480x640");
  SetVariable("LANGUAGE", "");
  SetVariable("LC_ALL", "C.UTF-8");
}

ScratchHome::~ScratchHome() {
  for (const auto& [name, value] : saved_variables_) {
    // A variable that did not exist before is removed, not left empty.
    value ? setenv(name.c_str(), value->c_str(), true) : unsetenv(name.c_str());
  }
  fs::remove_all(root_);
}

std::string ScratchHome::Write(const fs::path& path, std::string_view contents) const {
  const fs::path file = Device() / path;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

void ScratchHome::SetVariable(const std::string& name, const std::string& value) {
  const char* old = std::getenv(name.c_str());
  // emplace keeps an existing entry, so setting a variable twice still restores the value from
  // before the first change.
  saved_variables_.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
  setenv(name.c_str(), value.c_str(), true);
}

std::string ReadFile(const fs::path& path) {
  std::ostringstream contents;
  contents << std::ifstream(path, std::ios::binary).rdbuf();
  return contents.str();
}

}  // namespace qv::test
