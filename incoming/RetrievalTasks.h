#pragma once

#include <QList>
#include <QString>

class TCustomIniFile;

// The file of the folder processing tasks in the settings folder.
inline constexpr char16_t kRetrievalTasksFileName[] = u"RetrievalTasks.ddt";
// The task list's image of a folder task.
constexpr int kFolderTaskDisplayImage = 114;

// What a folder task does with each message.
enum TFolderTaskAction : int {
  ftaAdd = 1,
  ftaRemove = -1,
  ftaBounce = 9,
  ftaResponse = 11,
  ftaForward = 69,
  ftaWebForm = 79,
  ftaExportCsv = 77,
};

// What is done with a message once processed.
enum TAfterMessageProcessing : int {
  ampNothing = 0,
  ampMarkRead = 1,
  ampMove = 2,
  ampDelete = 3,
};

// One section of "RetrievalTasks.ddt": an Outlook folder retrieval task.
struct TRetrievalTask {
  QString Name;  // the section
  bool Active = false;
  QString SelectedRetrievalFields;  // characters 1 to 4: "1" on
  QString ProcessFolder;            // an Outlook folder in its text form
  QString MoveProcessed;
  int Action = ftaAdd;
  QString Group;
  int BounceType = 0;
  int AfterMessageProcessing = ampNothing;
  QString WebFormSchema;
  QString ExportFileName;
  QString WebFormFieldDelimiter;
  QString DisplayName;

  // The four retrieval choices are given (a shorter text skips the task).
  bool HasRetrievalChoices() const { return SelectedRetrievalFields.size() >= 4; }
  bool RetrievalChoice(int Index) const { return SelectedRetrievalFields.at(Index) == u'1'; }
};

// The task of Section with the defaults of missing keys.
TRetrievalTask ReadRetrievalTask(TCustomIniFile& Ini, const QString& Section);
// Writes the task into Section (with DisplayImage and the folder's display
// name); the caller updates the file.
void WriteRetrievalTask(TCustomIniFile& Ini, const QString& Section, const TRetrievalTask& Task);

// The tasks of the file in its order: with TaskName only that section (when
// it exists, active or not), else every active one. A missing file has none.
QList<TRetrievalTask> ReadRetrievalTasks(const QString& FileName, const QString& TaskName);
