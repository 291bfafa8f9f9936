#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "incoming/OutlookFolder.h"
#include "incoming/RetrievalTasks.h"

class QWidget;

// The rules of the folder processing task editor: its action list, which
// controls each action uses, the group rules, the display name, the load
// and save of a task and the OK checks.

// One item of the editor's action list.
struct TFolderTaskActionItem {
  QString Caption;
  int Code;
  QString DisplayName;  // the task's default name
};
// The seven actions in the list's order.
const QList<TFolderTaskActionItem>& FolderTaskActions();
// The list index of a stored code; a code not in the list gives 0 (add).
int FolderTaskActionIndex(int Code);
// The code of a list index; "add" for an index outside the list.
int FolderTaskActionCode(int Index);

// The group box is shown (add, remove, forward).
bool FolderTaskUsesGroup(int Code);
bool FolderTaskUsesBounceType(int Code);
// The four address-source boxes are enabled (the first four actions).
bool FolderTaskUsesRetrievalFields(int Code);
bool FolderTaskUsesWebFormFormat(int Code);
bool FolderTaskUsesExportSettings(int Code);
// The group list offers the all-groups entry (not for add).
bool FolderTaskAllowsAllGroups(int Code);
// The group as stored for the action: for add, an empty or all-groups value
// becomes DefaultGroup; for remove and forward an empty one "ALL GROUPS".
QString FolderTaskGroup(int Code, const QString& Group, const QString& DefaultGroup);

// The action's name, ", " and the folder's display name when there is one;
// "Task for group" when no action is chosen (Index outside the list).
QString FolderTaskDisplayName(int ActionIndex, const TOutlookFolder& Folder);

// The after-processing choice of the editor.
enum class TFolderTaskAfter { Nothing, Delete, Move };

// The editor's state.
struct TFolderTaskForm {
  bool Active = false;  // kept from the loaded task
  TOutlookFolder ProcessFolder;
  int ActionIndex = 0;
  QString Group;
  int BounceType = 0;
  bool Choices[4] = {true, true, false, false};  // sender, recipients, body, attachments
  QString WebFormSchema;
  QString ExportFileName;
  QString WebFormFieldDelimiter;
  TFolderTaskAfter After = TFolderTaskAfter::Nothing;
  TOutlookFolder MoveFolder;

  int ActionCode() const { return FolderTaskActionCode(ActionIndex); }
  QString DisplayName() const { return FolderTaskDisplayName(ActionIndex, ProcessFolder); }
};

// A new task: no folders, the default group, "add".
TFolderTaskForm NewFolderTaskForm(const QString& DefaultGroup);
// A stored task: retrieval fields shorter than 4 read "1100"; a stored 2
// chooses "move" even without a move folder.
TFolderTaskForm FolderTaskFormOf(const TRetrievalTask& Task);
// The task to store: AfterMessageProcessing 2 only with a move folder,
// else 3 for delete, else 0; the display name rebuilt.
TRetrievalTask FolderTaskOf(const TFolderTaskForm& Form);

// What the OK checks ask of the program.
struct TFolderTaskChecks {
  // An ordinary retrieval account reads the folder.
  std::function<bool(const TOutlookFolder&)> ListAccountReads;
  // Member forwarding is on and its enabled account reads the folder.
  std::function<bool(const TOutlookFolder&)> MemberAccountReads;
  // The group text names existing groups (may ask the user).
  std::function<bool(QString& Groups)> GroupsExist;
};

// Which OK check failed.
enum class TFolderTaskCheck {
  Passed,
  NoProcessFolder,
  ListAccountFolder,
  MemberAccountFolder,
  MoveToSameFolder,
  UnknownGroup,
  NoExportFile,
  NoMoveFolder,
};
// The OK checks in order; the first that fails is told to the user (the
// two folder questions only when answered No) and returned.
TFolderTaskCheck CheckFolderTaskForm(TFolderTaskForm& Form, const TFolderTaskChecks& Checks, QWidget* Owner);
