#pragma once

#include <QList>

#include <functional>

class QAction;
class QWidget;
class TfraEditor;

// What a window that edits a message asks of the editor's command bar.
struct TEditorCommandBarOptions {
  QList<QAction*> FileItems;       // the window's own items at the end of the File menu
  bool SaveCloseMode = false;      // "Save and Close" and "Cancel" in place of "Send"
  bool RecentFromSendLog = false;  // the window fills Open Recent from the sending log
};

// The command bar of the editor frame (its tabs, groups and menus); the
// message windows install it. Without it the window shows no bar and one
// debug line names the missing service.
using TEditorCommandBarFactory =
    std::function<QWidget*(TfraEditor& Editor, QWidget* Parent, const TEditorCommandBarOptions& Options)>;
void SetEditorCommandBarHook(TEditorCommandBarFactory Hook);
QWidget* CreateEditorCommandBar(TfraEditor& Editor, QWidget* Parent, const TEditorCommandBarOptions& Options);
