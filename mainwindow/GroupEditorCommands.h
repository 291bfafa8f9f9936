#pragma once

class Tfrmmain;

// The group editor in the running program: the window's New Group, New
// Sub-Group and Edit Group commands on the active group tree (Ctrl+Enter in
// a group tree runs Edit Group), the new-group button of the deletion
// dialog, the list summary of the properties window, and the editor's
// settings taken from the window's.
void InstallGroupEditorCommands(Tfrmmain& Window);
