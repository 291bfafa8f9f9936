#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The five kinds of task file the list dialog manages.
enum class TTaskListKind : int {
  FolderTasks = 0,       // "RetrievalTasks.ddt"
  ResponderRules = 1,    // "RespondingRules.ddt"
  DelayedWelcome = 2,    // a group's delayed welcome messages
  DelayedResponder = 3,  // a rule's ".skd" file
  DelayedReminder = 4,   // a group's delayed reminder messages
};
bool IsDelayedMessageList(TTaskListKind Kind);

// The fixed texts of a list kind.
struct TTaskListTexts {
  QString Caption;
  QString Heading;
  QString Note;
  QString Add, Clone, Edit, Delete;
  QString Run;  // the run link
  QString HelpTopic;
};
TTaskListTexts TaskListTextsOf(TTaskListKind Kind);

// One entry of a task file: a section other than "Global_Settings".
struct TTaskListEntry {
  QString Section;
  QString DisplayName;  // the section name when the key is absent
  int DisplayImage = 0;
  bool Active = false;
  int DelayHours = 0;  // delayed-message lists: their order
};

// The entries of FileName in the order the list shows: by name (kinds 0
// and 1, locale order) or by delay (kinds 2 to 4). Raises EError when the
// file cannot be read.
std::vector<TTaskListEntry> ReadTaskListEntries(const QString& FileName, TTaskListKind Kind);
// Sorts Entries as ReadTaskListEntries does.
void SortTaskListEntries(std::vector<TTaskListEntry>& Entries, TTaskListKind Kind);

// A new section name BaseName + "_n", n from the entry count + 1 upwards
// (at most 10000), not yet among Sections; '' when every number is taken.
QString NewTaskSectionName(const QStringList& Sections, const QString& BaseName);

// Changes written into the task file at once; False (after an error box)
// when the file could not be written.
bool DeleteTaskEntry(const QString& FileName, const QString& Section);
bool RenameTaskEntry(const QString& FileName, const QString& Section, const QString& DisplayName);
// "Active" of every entry whose section still exists.
bool WriteTaskActiveFlags(const QString& FileName, const std::vector<TTaskListEntry>& Entries);
