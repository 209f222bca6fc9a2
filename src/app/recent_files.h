// The files that were opened last. Failures of the registry are silent.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "app/resources.h"

namespace qv::app {

/// Full paths, the most recent first; an empty one is a free place.
using RecentFiles = std::array<CString, 10>;

/// Receives the file that the user has chosen, or nothing when the folder browser was left without a choice.
using FileChosenCallback = std::function<void(const std::optional<CString>& path)>;

RecentFiles LoadRecentFiles();
void SaveRecentFiles(const RecentFiles& files);

/// Moves the path to the front, or puts it there at the cost of the oldest, and saves.
void AddRecentFile(RecentFiles& files, CString path);

/// Drops the files that cannot be opened, and saves if there were any.
void PruneRecentFiles(RecentFiles& files);

}  // namespace qv::app
