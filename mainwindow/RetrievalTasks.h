#pragma once

#include <QList>
#include <QString>

// One section of "RetrievalTasks.ddt": an Outlook folder retrieval task.
struct TRetrievalTask {
  QString Name;  // the section
  bool Active = false;
  QString SelectedRetrievalFields;  // characters 1 to 4: "1" on
  QString ProcessFolder;            // an Outlook folder in its text form
  QString MoveProcessed;
  int Action = 1;
  QString Group;
  int BounceType = 0;
  int AfterMessageProcessing = 0;
  QString WebFormSchema;
  QString ExportFileName;
  QString WebFormFieldDelimiter;

  // The four retrieval choices are given (a shorter text skips the task).
  bool HasRetrievalChoices() const { return SelectedRetrievalFields.size() >= 4; }
  bool RetrievalChoice(int Index) const { return SelectedRetrievalFields.at(Index) == u'1'; }
};

// The tasks of the file in its order: with TaskName only that section (when
// it exists, active or not), else every active one. A missing file has none.
QList<TRetrievalTask> ReadRetrievalTasks(const QString& FileName, const QString& TaskName);
