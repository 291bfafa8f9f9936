#pragma once

#include <QList>

// The main window's keyboard table: the keys the window handles itself when
// they are released, before its controls, as a plain function of the key and
// of what has the focus. The window carries out the commands (MainKeys.cpp).

enum class TKeyCommand {
  ClearCaches,          // Shift+F5: the database caches, then the group tree repainted
  RefreshView,          // F5: timers re-armed, the view refreshed
  RemoveMember,         // Delete / Ctrl+D in the member grid
  HistoryDelete,        // ... in a history view
  DeleteGroup,          // ... in the group grid (mode 21)
  DebugLogOn,           // Ctrl+Alt+D
  NewMember,            // Ctrl+Alt+N
  OutlookSync,          // Ctrl+Alt+O
  EmailToSelection,     // Ctrl+Alt+S with members selected
  CommandListProcessor, // Ctrl+Shift+C
  DirectDebug,          // Ctrl+Shift+G
  FoldersDialog,        // Ctrl+Shift+I
  SendFolderFiles,      // Ctrl+Shift+J
  ImportLegacyDatabase, // Ctrl+Shift+L
  ToggleConfirmAll,     // Ctrl+Shift+P
  RegisterLibraries,    // Ctrl+Shift+R
  SendWithoutLimits,    // Ctrl+Shift+S
  CheckDatabase,        // Ctrl+Shift+U
  PasteAsSelection,     // Ctrl+Shift+V
  SearchGroups,         // Enter in the group tree
  StartSearch,          // Enter in a search value control
  Copy,                 // Ctrl+C / Ctrl+K, no text box focused
  PasteAddresses,       // Ctrl+V with text on the clipboard, no text box focused
  UpdateField,          // Ctrl+Enter in a member view with a selection
  SelectAll,            // Ctrl+A, the group tree not focused
  ResendLastMessage,    // Ctrl+L
  SendNowOrSave,        // Ctrl+S
  StartTaskNow,         // Ctrl+T
  NewTopGroup,          // Alt+G
  FixCapitalisation,    // Shift+F3
};

// What a key's rows read.
struct TKeyContext {
  int Key = 0;             // Qt::Key
  bool Shift = false, Ctrl = false, Alt = false;
  int Mode = 0;            // the current view
  bool MemberGridFocused = false;
  bool GroupTreeFocused = false;
  bool SearchValueFocused = false;  // one of the search panel's value controls
  bool TextBoxFocused = false;      // the filter box, a search value, a member-properties control or any edit box
  bool MembersSelected = false;     // rows selected in the member grid
  bool ClipboardHasText = false;
};

struct TKeyResult {
  QList<TKeyCommand> Commands;  // in the table's order
  bool Consumed = false;        // the key goes no further
};

// The table's rows tested in order; a row that stops ends the handling.
TKeyResult KeyTableCommands(const TKeyContext& K);
