#pragma once

#include <QString>

#include <vector>

// Where a host places an editor command.
enum class TEditorCommandCategory { General, Clipboard, Format, Font, Insert, Table, Picture, Tools };

// What a command is beside its handler.
enum TEditorCommandFlag : unsigned {
  kCommandCheckable = 1,     // auto-checked
  kCommandHiddenAtLoad = 2,  // shown later by the host's mode
  kCommandLater = 4,         // its work is not built yet: disabled with "Not available yet"
};

// One action of the editor frame's action list: caption and hint exactly
// as the user sees them, the shortcut in portable text ('' none), the
// exclusive group of auto-checked actions (0 none).
struct TEditorCommand {
  const char* Name;
  const char* Caption;
  const char* Hint;
  const char* Shortcut;
  TEditorCommandCategory Category;
  int Group;
  unsigned Flags;
};

// Every action of the editor frame, in the order of the command tables.
const std::vector<TEditorCommand>& EditorCommands();
// The command named Name, nullptr when there is none.
const TEditorCommand* FindEditorCommand(const QString& Name);
