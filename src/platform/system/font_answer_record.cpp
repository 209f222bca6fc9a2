#include "platform/system/font_answer_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

constexpr std::string_view kHeading = "velmora font answers 1";

/// What fontconfig reads of the environment when it starts and when it completes a request.
constexpr const char* kVariables[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
    "XDG_CACHE_HOME",  "XDG_CONFIG_HOME", "XDG_DATA_HOME",      "XDG_CURRENT_DESKTOP",
    "FC_LANG",         "LC_ALL",          "LC_CTYPE",           "LANG"};

/// The rest of the line after one space, which may hold spaces of its own.
std::string Rest(std::istringstream& line) {
  std::string rest;
  std::getline(line >> std::ws, rest);
  return rest;
}

}  // namespace

FontAnswerRecord::FontAnswerRecord(std::filesystem::path file, std::string fontconfig)
    : file_(std::move(file)), fontconfig_(std::move(fontconfig)) {
  if (!file_.empty()) Read();
}

const std::vector<FontAnswerRecord::Place>* FontAnswerRecord::Find(const Request& request) const {
  const auto answer = answers_.find(request);
  return answer == answers_.end() ? nullptr : &answer->second;
}

void FontAnswerRecord::Renew(const std::vector<std::string>& watched, const std::vector<std::string>& folders,
                             const std::vector<std::string>& cache_folders) {
  std::vector<std::pair<std::string, std::string>> now;
  for (const std::string& path : watched) now.emplace_back(path, StateOf(path));
  if (now == watched_ && folders == folders_ && cache_folders == cache_folders_) return;
  watched_ = std::move(now);
  folders_ = folders;
  cache_folders_ = cache_folders;
  answers_.clear();
}

void FontAnswerRecord::Add(const Request& request, std::vector<Place> answer) {
  answers_[request] = std::move(answer);
  if (!file_.empty()) Write();
}

std::string FontAnswerRecord::StateOf(const std::string& path) {
  struct stat state;
  if (stat(path.c_str(), &state) != 0) return "-";
  return std::to_string(state.st_ino) + ":" + std::to_string(state.st_size) + ":" +
         std::to_string(state.st_mtim.tv_sec) + "." + std::to_string(state.st_mtim.tv_nsec);
}

std::string FontAnswerRecord::Environment() const {
  std::string environment = fontconfig_;
  char program[4096];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
  const std::string_view path(program, length > 0 ? length : 0);
  environment.append(" program=").append(path.substr(path.rfind('/') + 1));
  for (const char* variable : kVariables) {
    environment.append(" ").append(variable);
    if (const char* value = std::getenv(variable)) environment.append("=").append(value);
  }
  return environment;
}

void FontAnswerRecord::Read() {
  std::ifstream input(file_);
  std::string text;
  if (!std::getline(input, text) || text != kHeading) return;
  if (!std::getline(input, text) || text != "environment " + Environment()) return;
  FontAnswerRecord read(std::filesystem::path(), fontconfig_);
  while (std::getline(input, text)) {
    std::istringstream line(text);
    std::string kind;
    line >> kind;
    if (kind == "watch") {
      std::string state;
      line >> state;
      std::string path = Rest(line);
      // Fontconfig's answers stand while these do.
      if (StateOf(path) != state) return;
      read.watched_.emplace_back(std::move(path), std::move(state));
    } else if (kind == "folder") {
      read.folders_.push_back(Rest(line));
    } else if (kind == "cachedir") {
      read.cache_folders_.push_back(Rest(line));
    } else if (kind == "answer") {
      int charset = 0;
      size_t count = 0;
      line >> charset >> count;
      std::vector<Place> answer(count);
      for (Place& place : answer) line >> place.cache >> place.position;
      if (!line) return;
      read.answers_[{Rest(line), static_cast<Charset>(charset)}] = std::move(answer);
    } else {
      return;
    }
  }
  for (const auto& [request, answer] : read.answers_) {
    for (const Place& place : answer) {
      if (place.cache >= read.folders_.size()) return;
    }
  }
  watched_ = std::move(read.watched_);
  folders_ = std::move(read.folders_);
  cache_folders_ = std::move(read.cache_folders_);
  answers_ = std::move(read.answers_);
}

void FontAnswerRecord::Write() const {
  std::ostringstream text;
  text << kHeading << "\nenvironment " << Environment() << "\n";
  for (const auto& [path, state] : watched_) text << "watch " << state << " " << path << "\n";
  for (const std::string& folder : folders_) text << "folder " << folder << "\n";
  for (const std::string& folder : cache_folders_) text << "cachedir " << folder << "\n";
  for (const auto& [request, answer] : answers_) {
    text << "answer " << static_cast<int>(request.second) << " " << answer.size();
    for (const Place& place : answer) text << " " << place.cache << " " << place.position;
    text << " " << request.first << "\n";
  }

  // Another process may read it at any moment, so it is replaced whole.
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  const std::filesystem::path written = file_.string() + "." + std::to_string(getpid());
  {
    std::ofstream output(written);
    output << text.str();
    if (!output.flush()) return std::filesystem::remove(written, error), void();
  }
  std::filesystem::rename(written, file_, error);
  if (error) std::filesystem::remove(written, error);
}

}  // namespace platform
