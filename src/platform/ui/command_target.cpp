/*
 * Looks up commands in a map of handlers and runs them if their state allows it. Both the state
 * and the execution go through the virtual OnCmdMsg, so an override that routes further affects
 * both.
 */
#include "platform/ui/command_target.h"

namespace platform::ui {

const CommandHandler* CCmdTarget::OnCmdMsg(Id command) {
  const auto found = m_commands.find(command);
  return found == m_commands.end() ? nullptr : &found->second;
}

CommandState CCmdTarget::GetCommandState(Id command) {
  const CommandHandler* handler = OnCmdMsg(command);
  if (!handler) return {.enabled = false};
  return handler->update ? handler->update() : CommandState{};
}

bool CCmdTarget::ExecuteCommand(Id command) {
  if (!GetCommandState(command).enabled) return false;
  // The handler cannot be null here, because a command without one was reported as disabled.
  OnCmdMsg(command)->execute();
  return true;
}

void CCmdTarget::MapCommands(std::initializer_list<CommandHandler> handlers) {
  for (const CommandHandler& handler : handlers) m_commands.insert_or_assign(handler.id, handler);
}

}  // namespace platform::ui
