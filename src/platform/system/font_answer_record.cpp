/*
 * Stores font answers as lines of text and takes them back only while the evidence they rest on is
 * unchanged. The constructor reads the file into a scratch record and adopts it whole or not at
 * all. Afterwards the caller looks up answers, and before adding a new one calls Renew, which
 * drops the old answers if the watched files or folders differ. Each addition rewrites the file
 * through a temporary one. Places refer to folders by number, so the folder list and the answers
 * have to change together.
 */
#include "platform/system/font_answer_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace platform {
namespace {

constexpr std::string_view kHeading = "velmora font answers 1";

/// What fontconfig reads of the environment when it starts and when it completes a request.
constexpr const char* kVariables[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
    "XDG_CACHE_HOME",  "XDG_CONFIG_HOME", "XDG_DATA_HOME",      "XDG_CURRENT_DESKTOP",
    "FC_LANG",         "LC_ALL",          "LC_CTYPE",           "LANG"};

/// Reads a line of the record word by word; the last word may hold spaces of its own.
class Line {
 public:
  explicit Line(std::string_view text) : rest_(text) {}

  // Takes the separating space along with the word, so that Rest starts right at the text that
  // follows. At the end of the line it returns an empty word, which Read then rejects as a number.
  std::string_view Word() {
    const size_t end = std::min(rest_.find(' '), rest_.size());
    const std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(std::min(end + 1, rest_.size()));
    return word;
  }

  /// False, for good, once a word is not a number.
  template <class Number>
  bool Read(Number& number) {
    const std::string_view word = Word();
    good_ = good_ && std::from_chars(word.data(), word.data() + word.size(), number).ec == std::errc();
    return good_;
  }

  std::string Rest() const { return std::string(rest_); }

 private:
  std::string_view rest_;
  bool good_ = true;
};

/// The whole file, or nothing.
std::optional<std::string> ReadFile(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::string text;
  char block[65536];
  ssize_t length;
  while ((length = read(file, block, sizeof block)) > 0) text.append(block, length);
  close(file);
  // An error halfway discards what was read, so a partial text is not mistaken for the record.
  if (length < 0) return std::nullopt;
  return text;
}

/// Makes the folders that lead to the file.
void MakeFoldersFor(const std::string& path) {
  // The search starts after the leading slash: "/a/b/c" makes "/a" and then "/a/b". Results are
  // ignored because mkdir also fails for folders that exist; if one is really lacking, opening the
  // file in Write fails.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

}  // namespace

FontAnswerRecord::FontAnswerRecord(std::string file, std::string fontconfig)
    : file_(std::move(file)), fontconfig_(std::move(fontconfig)) {
  // With an empty path the record lives in memory alone, which is also how Read gets its scratch
  // record.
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
  // The order of the folders counts too, since a place holds a folder's position in this list.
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

// The state contains no space, so a watch line can put it before the path and read it back as one
// word.
std::string FontAnswerRecord::StateOf(const std::string& path) {
  struct stat state;
  if (stat(path.c_str(), &state) != 0) return "-";
  return std::to_string(state.st_ino) + ":" + std::to_string(state.st_size) + ":" +
         std::to_string(state.st_mtim.tv_sec) + "." + std::to_string(state.st_mtim.tv_nsec);
}

std::string FontAnswerRecord::ProgramName() {
  char program[4096];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
  // readlink adds no closing NUL, so the length bounds the text. On failure the path is empty,
  // rfind finds nothing, and adding 1 to npos gives 0, so the name is empty as well.
  const std::string_view path(program, length > 0 ? length : 0);
  return std::string(path.substr(path.rfind('/') + 1));
}

std::string FontAnswerRecord::Environment() const {
  std::string environment = fontconfig_;
  environment.append(" program=").append(ProgramName());
  for (const char* variable : kVariables) {
    environment.append(" ").append(variable);
    // An unset variable leaves its bare name and an empty one leaves the name with "=", so the two
    // count as different environments.
    if (const char* value = std::getenv(variable)) environment.append("=").append(value);
  }
  return environment;
}

void FontAnswerRecord::Read() {
  const std::optional<std::string> text = ReadFile(file_);
  if (!text) return;
  std::string_view rest = *text;
  const auto next_line = [&]() -> std::optional<std::string_view> {
    const size_t end = rest.find('\n');
    // A last line without its line break is not returned. It stays in rest, and the check after
    // the loop then rejects the file as cut short.
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return line;
  };
  if (next_line() != kHeading || next_line() != "environment " + Environment()) return;

  // Every early return below drops this scratch record and leaves the members empty.
  FontAnswerRecord read("", fontconfig_);
  while (const std::optional<std::string_view> text_line = next_line()) {
    Line line(*text_line);
    const std::string_view kind = line.Word();
    if (kind == "watch") {
      std::string state(line.Word());
      std::string path = line.Rest();
      // Fontconfig's answers stand while these do.
      if (StateOf(path) != state) return;
      read.watched_.emplace_back(std::move(path), std::move(state));
    } else if (kind == "folder") {
      read.folders_.push_back(line.Rest());
    } else if (kind == "cachedir") {
      read.cache_folders_.push_back(line.Rest());
    } else if (kind == "answer") {
      int charset = 0;
      size_t count = 0;
      line.Read(charset);
      line.Read(count);
      // The count is not believed before the places are there.
      std::vector<Place> answer;
      // The size is tested before the next word is read, so the loop stops short of the face name.
      // "answer 0 2 0 5 1 7 Some Face" gives charset 0, a count of 2, the places 0/5 and 1/7, and
      // the name "Some Face".
      for (Place place; answer.size() < count && line.Read(place.cache) && line.Read(place.position);) {
        // Folder lines have to come before the answers that refer to them, as Write puts them.
        // Users of a place may then index by its cache number without a check.
        if (place.cache >= read.folders_.size()) return;
        answer.push_back(place);
      }
      if (answer.size() != count) return;
      read.answers_[{line.Rest(), static_cast<Charset>(charset)}] = std::move(answer);
    } else {
      return;
    }
  }
  if (!rest.empty()) return;
  watched_ = std::move(read.watched_);
  folders_ = std::move(read.folders_);
  cache_folders_ = std::move(read.cache_folders_);
  answers_ = std::move(read.answers_);
}

void FontAnswerRecord::Write() const {
  std::string text = std::string(kHeading) + "\nenvironment " + Environment() + "\n";
  for (const auto& [path, state] : watched_)
    text.append("watch ").append(state).append(" ").append(path) += '\n';
  for (const std::string& folder : folders_) text.append("folder ").append(folder) += '\n';
  for (const std::string& folder : cache_folders_) text.append("cachedir ").append(folder) += '\n';
  for (const auto& [request, answer] : answers_) {
    text.append("answer ").append(std::to_string(static_cast<int>(request.second)));
    text.append(" ").append(std::to_string(answer.size()));
    for (const Place& place : answer) {
      text.append(" ").append(std::to_string(place.cache)).append(" ").append(std::to_string(place.position));
    }
    // The face name comes last because it may hold spaces.
    text.append(" ").append(request.first) += '\n';
  }

  // Another process may read it at any moment, so it is replaced whole.
  MakeFoldersFor(file_);
  // The process number keeps two writers off each other's temporary file. It lies in the same
  // folder as the record, so that rename can replace the record in one step.
  const std::string written = file_ + "." + std::to_string(getpid());
  const int file = open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) return;
  bool complete = true;
  for (std::string_view rest = text; complete && !rest.empty();) {
    const ssize_t length = write(file, rest.data(), rest.size());
    complete = length > 0;
    if (complete) rest.remove_prefix(length);
  }
  // The file is closed even after a failed write, and an error that close reports also counts as a
  // failure.
  complete = close(file) == 0 && complete;
  // On failure the temporary file is removed and the earlier record stays in place.
  if (!complete || rename(written.c_str(), file_.c_str()) != 0) unlink(written.c_str());
}

}  // namespace platform
