// A file that keeps fontconfig's answers to the font catalog's requests for later processes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/system_fonts.h"

namespace platform {

/// Fontconfig's answers to the catalog's requests, with what they were drawn from: the files of its
/// configuration, its font folders and the caches of their fonts, each as it stood, and the environment that
/// chose them. Fontconfig takes its configuration for current on the same evidence. While all of it stands,
/// an answer can be given again from those caches without reading the configuration. An answer names each
/// font by its cache and its place there.
class FontAnswerRecord {
 public:
  struct Place {
    uint32_t cache;  ///< The number of the folder whose cache holds the font.
    uint32_t position;

    bool operator==(const Place&) const = default;
  };
  using Request = std::pair<std::string, Charset>;

  /// Reads the file, and keeps nothing when it is missing, unreadable, or no longer current. `fontconfig`
  /// names the library's version. An empty path keeps no record at all.
  FontAnswerRecord(std::string file, std::string fontconfig);

  /// The font folders whose caches places refer to, by number.
  const std::vector<std::string>& Folders() const { return folders_; }

  /// Where fontconfig keeps its caches.
  const std::vector<std::string>& CacheFolders() const { return cache_folders_; }

  /// Null when the record does not hold the request.
  const std::vector<Place>* Find(const Request& request) const;

  /// Begins a record anew, unless it already stands on exactly these files and folders. The files are
  /// taken as they stand now.
  void Renew(const std::vector<std::string>& watched, const std::vector<std::string>& folders,
             const std::vector<std::string>& cache_folders);

  /// The name of the running program, as fontconfig takes it.
  static std::string ProgramName();

  /// Keeps the answer and writes the record, whole, in place of the file. Failing to write loses nothing
  /// but the record's use to later processes.
  void Add(const Request& request, std::vector<Place> answer);

 private:
  /// A watched file's state: its inode, size and modification time, or "-" when it does not exist.
  static std::string StateOf(const std::string& path);
  /// What else chooses fontconfig's answers: its version, the program's name and the environment's
  /// variables that it reads, on one line.
  std::string Environment() const;

  void Read();
  void Write() const;

  std::string file_;
  std::string fontconfig_;
  std::vector<std::pair<std::string, std::string>> watched_;  ///< Path and state.
  std::vector<std::string> folders_;
  std::vector<std::string> cache_folders_;
  std::map<Request, std::vector<Place>> answers_;
};

}  // namespace platform
