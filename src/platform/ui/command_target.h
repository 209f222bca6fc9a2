// Where commands go: the targets, and the rows of their message maps.
#pragma once

#include <functional>
#include <map>

#include "platform/ui/types.h"

namespace platform::ui {

/// How a command is offered to the user.
struct CommandState {
  bool enabled = true;
  bool checked = false;
};

/// A row of a message map: what a command does and, unless it is always available, when.
struct CommandHandler {
  Id id;
  std::function<void()> execute;
  std::function<CommandState()> update;
};

/// Anything that commands can be routed to: a window, a document or the application.
class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  /// Finds who handles the command: this target first. An override goes on to the targets that it stands for.
  virtual const CommandHandler* OnCmdMsg(Id command);

  /// A command that nobody handles is disabled.
  CommandState GetCommandState(Id command);

  /// Runs the command unless it is disabled, however it was given. Returns whether it ran.
  bool ExecuteCommand(Id command);

 protected:
  /// Adds rows to the message map, replacing those of a base class for the same commands.
  void MapCommands(std::initializer_list<CommandHandler> handlers);

 private:
  std::map<Id, CommandHandler> m_commands;
};

}  // namespace platform::ui
